#include "analysis/requirement.h"

#include "analysis/exact_theory.h"
#include "analysis/partial_sums.h"
#include "arith/calc_state.h"
#include "arith/detection_index.h"
#include "arith/detection_percent.h"
#include "arith/detection_terms.h"

namespace kalvestro {

namespace {

constexpr Calculation kNone{CalcOutcome::Skipped, 0};

Calculation PercentAt(double q, double d) {
  CalcState state{q, d, 0};
  return DetectionPercent(state);
}

}  // namespace

Requirement FindRequirement(double pfa, double pd, double bw, double rc) {
  return FindRequirementAt(pfa, ThresholdFor(pfa), pd, bw, rc);
}

Requirement FindRequirementAt(double pfa, double q, double pd, double bw, double rc) {
  const ExactRequirement exact = SolveExactRequirement(pfa, bw, rc, pd);
  Requirement found{pfa,
                    q,
                    pd,
                    RequiredSnrDb(q, bw, rc, pd),
                    kNone,
                    kNone,
                    exact.snrDb,
                    bw,
                    rc,
                    exact.q,
                    exact.index,
                    PercentAt(q, kLowestD),
                    PercentAt(q, kHighestD)};
  if (found.snr.outcome != CalcOutcome::Computed) {
    return found;
  }
  found.d = DetectionIndex(bw, rc, found.snr.snrDb);
  if (found.d.outcome == CalcOutcome::Computed) {
    found.pRiv = PercentAt(q, found.d.value);
  }
  return found;
}

}  // namespace kalvestro
