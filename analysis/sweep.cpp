#include "analysis/sweep.h"

#include <bit>
#include <cstddef>

#include "analysis/radix_sort.h"
#include "arith/detection_terms.h"
#include "arith/rectangle_sum.h"

namespace kalvestro {
namespace {

// The accepted points, their bounds ascending, so that one running sum serves them all. A bound
// is never negative or NaN, so its bits sort as the number does.
std::vector<KeyedIndex> AscendingBounds(double q, std::span<const double> d) {
  std::vector<KeyedIndex> bounds;
  bounds.reserve(d.size());
  for (std::size_t i = 0; i < d.size(); ++i) {
    if (DetectionAccepts(q, d[i])) {
      const double bound = DetectionBound(DetectionOffset(q, d[i]));
      bounds.push_back({std::bit_cast<std::uint64_t>(bound), i});
    }
  }
  RadixSort(bounds);
  return bounds;
}

}  // namespace

std::vector<Calculation> SweepDetectionPercent(double q, std::span<const double> d) {
  std::vector<Calculation> results(d.size(), Calculation{CalcOutcome::Skipped, 0.0});
  RectangleSum sum;
  for (const KeyedIndex& point : AscendingBounds(q, d)) {
    sum.ExtendTo(std::bit_cast<double>(point.key));
    const double e = sum.Erf(kDetectionPi);
    const double offset = DetectionOffset(q, d[point.index]);
    results[point.index] = {CalcOutcome::Computed, PercentOfSum(DetectionSum(offset, e))};
  }
  return results;
}

}  // namespace kalvestro
