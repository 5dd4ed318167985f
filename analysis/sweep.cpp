/*
 * Looks up p(Riv.) for each d at one threshold; results are sized beforehand because
 * std::transform writes into existing elements.
 */
#include "analysis/sweep.h"

#include <algorithm>

#include "analysis/partial_sums.h"

namespace kalvestro {

std::vector<Calculation> SweepDetectionPercent(double q, std::span<const double> d) {
  std::vector<Calculation> results(d.size());
  std::transform(d.begin(), d.end(), results.begin(),
                 [q](double index) { return DetectionPercentAt(q, index); });
  return results;
}

}  // namespace kalvestro
