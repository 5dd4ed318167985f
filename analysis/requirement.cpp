/*
 * Gathers the window's answer and the exact theory's for one wanted p(Riv.) in a single
 * Requirement. The overloads narrow down to the one that takes a grid, so callers with many rows
 * can work out q and the grid once and pass them in.
 */
#include "analysis/requirement.h"

#include "analysis/exact_theory.h"
#include "analysis/partial_sums.h"
#include "arith/detection_index.h"
#include "arith/detection_terms.h"

namespace kalvestro {

namespace {

constexpr Calculation kNone{CalcOutcome::Skipped, 0};

}  // namespace

Requirement FindRequirement(double pfa, double pd, double bw, double rc) {
  return FindRequirementAt(pfa, ThresholdFor(pfa), pd, bw, rc);
}

// The window's values follow from q and the exact ones from pfa, so q has to be the threshold of
// that same pfa.
Requirement FindRequirementAt(double pfa, double q, double pd, double bw, double rc) {
  return FindRequirementAt(pfa, q, pd, SnrGridOf(bw, rc));
}

// Every p(Riv.) from the table of partial sums, bit for bit the window's: a row costs lookups, not
// three fresh rectangle sums.
Requirement FindRequirementAt(double pfa, double q, double pd, const SnrGrid& grid) {
  const double bw = grid.bw;
  const double rc = grid.rc;
  const ExactRequirement exact = SolveExactRequirement(pfa, bw, rc, pd);
  // Filled by position, so the order must follow the struct's members. Both p(Riv.) limits are set
  // even when no requirement is found.
  Requirement found{pfa,
                    q,
                    pd,
                    RequiredSnrDb(q, grid, pd),
                    kNone,
                    kNone,
                    exact.snrDb,
                    bw,
                    rc,
                    exact.q,
                    exact.index,
                    DetectionPercentAt(q, kLowestD),
                    DetectionPercentAt(q, kHighestD)};
  if (found.snr.outcome != CalcOutcome::Computed) {
    return found;
  }
  found.d = DetectionIndex(bw, rc, found.snr.snrDb);
  if (found.d.outcome == CalcOutcome::Computed) {
    found.pRiv = DetectionPercentAt(q, found.d.value);
  }
  return found;
}

}  // namespace kalvestro
