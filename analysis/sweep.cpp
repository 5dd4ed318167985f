#include "analysis/sweep.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/detection_percents.h"

namespace kalvestro {

std::vector<Calculation> SweepDetectionPercent(double q, std::span<const double> d) {
  std::vector<double> p(d.size());
  DetectionPercents(std::span(&q, 1), d, p);
  std::vector<Calculation> results(d.size());
  // A NaN is a point skipped: an accepted one gives a finite percent.
  std::transform(p.begin(), p.end(), results.begin(), [](double percent) {
    return std::isnan(percent) ? Calculation{CalcOutcome::Skipped, 0.0}
                               : Calculation{CalcOutcome::Computed, percent};
  });
  return results;
}

}  // namespace kalvestro
