#include "arith/detection_percent.h"

#include <cmath>

#include "arith/erf_estimate.h"

namespace kalvestro {
namespace {

constexpr double kLowestD = 0.0;
constexpr double kHighestD = 40.0;
// Not the pi of the threshold search: the shown probabilities depend on this shorter value.
constexpr double kDetectionPi = 3.14159;

}  // namespace

Calculation DetectionPercent(CalcState& state) {
  const double d = state.d;
  const double q = state.q;
  // Written so that a NaN q or d fails it too.
  if (!(d >= kLowestD && d <= kHighestD) || std::isnan(q)) {
    return {CalcOutcome::Skipped, 0.0};
  }
  const double offset = q - std::sqrt(d);
  const double e = ErfEstimate(std::fabs(offset) / std::sqrt(2.0), kDetectionPi);
  // At q == sqrt(d) both sides meet at one half; the upper-tail form serves there.
  state.pRaw = offset >= 0 ? 1 - e : e + 1;
  return {CalcOutcome::Computed, (state.pRaw * 100) / 2};
}

}  // namespace kalvestro
