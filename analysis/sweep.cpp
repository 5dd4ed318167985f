#include "analysis/sweep.h"

#include <algorithm>
#include <cstddef>

#include "arith/detection_terms.h"
#include "arith/rectangle_sum.h"

namespace kalvestro {
namespace {

struct Pending {
  double bound;
  double offset;
  std::size_t index;
};

// The accepted points with their bounds, ascending, so that one running sum serves them all.
std::vector<Pending> SortedBounds(double q, std::span<const double> d) {
  std::vector<Pending> pending;
  pending.reserve(d.size());
  for (std::size_t i = 0; i < d.size(); ++i) {
    if (DetectionAccepts(q, d[i])) {
      const double offset = DetectionOffset(q, d[i]);
      pending.push_back({DetectionBound(offset), offset, i});
    }
  }
  std::sort(pending.begin(), pending.end(),
            [](const Pending& a, const Pending& b) { return a.bound < b.bound; });
  return pending;
}

}  // namespace

std::vector<Calculation> SweepDetectionPercent(double q, std::span<const double> d) {
  std::vector<Calculation> results(d.size(), Calculation{CalcOutcome::Skipped, 0.0});
  RectangleSum sum;
  for (const Pending& p : SortedBounds(q, d)) {
    sum.ExtendTo(p.bound);
    const double e = sum.Erf(kDetectionPi);
    results[p.index] = {CalcOutcome::Computed, PercentOfSum(DetectionSum(p.offset, e))};
  }
  return results;
}

}  // namespace kalvestro
