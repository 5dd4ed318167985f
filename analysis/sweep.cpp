/*
 * Turns the bare percents for one threshold and a list of d into values with outcomes, a NaN
 * becoming Skipped; both forms share the conversion in FromPercent.
 */
#include "analysis/sweep.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "analysis/detection_percents.h"

namespace kalvestro {

namespace {

// A NaN is a point skipped: an accepted one gives a finite percent.
Calculation FromPercent(double percent) {
  return std::isnan(percent) ? Calculation{CalcOutcome::Skipped, 0.0}
                             : Calculation{CalcOutcome::Computed, percent};
}

}  // namespace

std::vector<Calculation> SweepDetectionPercent(double q, std::span<const double> d) {
  std::vector<double> p(d.size());
  DetectionPercents(std::span(&q, 1), d, p);
  std::vector<Calculation> results(d.size());
  std::transform(p.begin(), p.end(), results.begin(), FromPercent);
  return results;
}

void SweepDetectionPercent(double q, std::span<const double> d, std::span<double> values,
                           std::span<CalcOutcome> outcomes) {
  // The raw percents land in values first. The loop then rewrites them in place, so a NaN must be
  // read before its slot becomes 0.0 beside Skipped.
  DetectionPercents(std::span(&q, 1), d, values);
  for (std::size_t i = 0; i < d.size(); ++i) {
    const Calculation point = FromPercent(values[i]);
    outcomes[i] = point.outcome;
    values[i] = point.value;
  }
}

}  // namespace kalvestro
