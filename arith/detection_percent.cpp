/*
 * Joins the shared detection terms with the erf estimate: an accepted q and d give an offset, its
 * bound gives the estimate, and the sum is stored unhalved in pRaw before becoming a percentage.
 */
#include "arith/detection_percent.h"

#include "arith/detection_terms.h"
#include "arith/erf_estimate.h"

namespace kalvestro {

Calculation DetectionPercent(CalcState& state) {
  if (!DetectionAccepts(state.q, state.d)) {
    return {CalcOutcome::Skipped, 0.0};
  }
  const double offset = DetectionOffset(state.q, state.d);
  const double e = ErfEstimate(DetectionBound(offset), kDetectionPi);
  state.pRaw = DetectionSum(offset, e);
  return {CalcOutcome::Computed, PercentOfSum(state.pRaw)};
}

}  // namespace kalvestro
