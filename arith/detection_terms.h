#pragma once

#include <cmath>

namespace kalvestro {

// The pieces of the detection probability, shared by the one-point calculation and the sweep so
// that both give the same bits.

inline constexpr double kLowestD = 0.0;
inline constexpr double kHighestD = 40.0;
// Not the pi of the threshold search: the shown probabilities depend on this shorter value.
inline constexpr double kDetectionPi = 3.14159;

// The range of d that the detection probability takes, both ends included. Written so that a NaN
// fails it too.
inline bool IndexInRange(double d) {
  return d >= kLowestD && d <= kHighestD;
}

inline bool DetectionAccepts(double q, double d) {
  return IndexInRange(d) && !std::isnan(q);
}

// q - sqrt(d): its sign picks the side of the mean, its size gives the erf bound.
inline double DetectionOffset(double q, double d) {
  return q - std::sqrt(d);
}

inline double DetectionBound(double offset) {
  return std::fabs(offset) / std::sqrt(2.0);
}

// 1 -/+ the erf estimate at the bound. At q == sqrt(d) both sides meet at one half; the upper-tail
// form serves there.
inline double DetectionSum(double offset, double erfEstimate) {
  return offset >= 0 ? 1 - erfEstimate : erfEstimate + 1;
}

inline double PercentOfSum(double sum) {
  return (sum * 100) / 2;
}

}  // namespace kalvestro
