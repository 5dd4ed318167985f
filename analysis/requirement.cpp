#include "analysis/requirement.h"

#include "analysis/exact_theory.h"
#include "analysis/operating_points.h"
#include "arith/calc_state.h"
#include "arith/detection_index.h"
#include "arith/detection_percent.h"

namespace kalvestro {

namespace {
constexpr Calculation kNone{CalcOutcome::Skipped, 0};
}  // namespace

Requirement FindRequirement(double pfa, double pd, double bw, double rc) {
  Requirement found{
      pfa, WindowThreshold(pfa), pd, {}, kNone, kNone, ExactRequiredSnrDb(pfa, bw, rc, pd)};
  found.snr = RequiredSnrDb(found.q, bw, rc, pd);
  if (found.snr.outcome != CalcOutcome::Computed) {
    return found;
  }
  found.d = DetectionIndex(bw, rc, found.snr.snrDb);
  if (found.d.outcome == CalcOutcome::Computed) {
    CalcState state{found.q, found.d.value, 0};
    found.pRiv = DetectionPercent(state);
  }
  return found;
}

}  // namespace kalvestro
