#include "python/point_functions.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>

#include "analysis/detection_indices.h"
#include "analysis/detection_percents.h"
#include "analysis/exact_tails.h"
#include "analysis/partial_sums.h"
#include "analysis/required_snr.h"
#include "arith/outcomes.h"
#include "arith/threshold.h"

namespace kalvestro::python {

// The search itself takes a negative p(FA) and finds no q below it; a function of p(FA) has no
// threshold there, as kalvestro-table refuses such a p(FA).
double Threshold(double pfa) {
  return SearchTakesPfa(pfa) ? ThresholdFor(pfa) : kNaN;
}

void Thresholds(std::span<const double> pfa, std::span<double> q) {
  if (pfa.size() != q.size()) {
    std::fill(q.begin(), q.end(), Threshold(pfa[0]));
    return;
  }
  SearchThresholds(pfa, q);
  for (std::size_t k = 0; k < q.size(); ++k) {
    q[k] = SearchTakesPfa(pfa[k]) ? q[k] : kNaN;
  }
}

double TailPercentAt(double q) {
  return std::isnan(q) ? kNaN : SearchTailPercent(q);
}

void DetectionPercentsOf(std::span<const double> q, std::span<const double> d,
                         std::span<double> p) {
  DetectionPercents(q, d, p);
}

void ExactTailPercentsOf(std::span<const double> q, std::span<double> p) {
  ExactTailPercents(q, p);
}

void ExactThresholdsOf(std::span<const double> pfa, std::span<double> q) {
  ExactThresholds(pfa, q);
}

void ExactDetectionPercentsOf(std::span<const double> q, std::span<const double> d,
                              std::span<double> p) {
  ExactDetectionPercents(q, d, p);
}

void DetectionIndicesOf(std::span<const double> bw, std::span<const double> rc,
                        std::span<const double> snrDb, std::span<double> d) {
  DetectionIndices(bw, rc, snrDb, d);
}

// The Si/Ni alone, without the rest of the row (the reasons for a blank cost far more than it):
// none where the grid's lowest Si/Ni already reaches the target, which the row leaves blank too.
double RequiredSnrDbAt(double pfa, double pd, double bw, double rc) {
  const SnrRequirement found = RequiredSnrDb(Threshold(pfa), bw, rc, pd);
  return found.outcome == CalcOutcome::Computed && !ReachedAtLowestSnr(found) ? found.snrDb : kNaN;
}

void ExactRequiredSnrDbsOf(std::span<const double> pfa, std::span<const double> pd,
                           std::span<const double> bw, std::span<const double> rc,
                           std::span<double> snrDb) {
  ExactRequiredSnrDbs(pfa, pd, bw, rc, snrDb);
}

}  // namespace kalvestro::python
