#include "python/point_functions.h"

#include <cmath>
#include <limits>

#include "analysis/exact_theory.h"
#include "analysis/partial_sums.h"
#include "analysis/required_snr.h"
#include "arith/detection_index.h"
#include "arith/outcomes.h"

namespace kalvestro::python {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double ValueOrNaN(const Calculation& calculation) {
  return calculation.outcome == CalcOutcome::Computed ? calculation.value : kNaN;
}

}  // namespace

// The search itself takes a negative p(FA) and finds no q below it; a function of p(FA) has no
// threshold there, as kalvestro-table refuses such a p(FA).
double Threshold(double pfa) {
  return pfa > 0 ? ThresholdFor(pfa) : kNaN;
}

double TailPercentAt(double q) {
  return std::isnan(q) ? kNaN : SearchTailPercent(q);
}

double DetectionIndexAt(double bw, double rc, double snrDb) {
  return ValueOrNaN(DetectionIndex(bw, rc, snrDb));
}

double DetectionPercentOf(double q, double d) {
  return ValueOrNaN(DetectionPercentAt(q, d));
}

double RequiredSnrDbAt(double pfa, double pd, double bw, double rc) {
  // kalvestro-table prints no Si/Ni where the grid's lowest one already reaches the target.
  const SnrRequirement required = RequiredSnrDb(Threshold(pfa), bw, rc, pd);
  return required.outcome == CalcOutcome::Computed && !ReachedAtLowestSnr(required) ? required.snrDb
                                                                                    : kNaN;
}

double ExactRequiredSnrDbAt(double pfa, double pd, double bw, double rc) {
  return ExactRequiredSnrDb(pfa, bw, rc, pd);
}

}  // namespace kalvestro::python
