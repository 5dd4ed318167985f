#pragma once

namespace kalvestro {

// The grid of threshold candidates and the tail tested at each.
inline constexpr double kGridStart = 0.0;
inline constexpr double kGridStep = 0.01;
inline constexpr double kGridLast = 3.0;
inline constexpr double kThresholdPi = 3.141592654;

// Grid values accumulate the step: 1.29 is reached as 1.290000000000001, and the shown thresholds
// depend on it.
constexpr double NextGridPoint(double q) {
  return q + kGridStep;
}

// The one-sided normal tail, in percent, from the erf estimate at q / sqrt(2).
inline double TailPercent(double erfEstimate) {
  return ((1 - erfEstimate) * 100) / 2;
}

}  // namespace kalvestro
