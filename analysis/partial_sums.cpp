#include "analysis/partial_sums.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <vector>

#include "analysis/built_once.h"
#include "arith/detection_terms.h"
#include "arith/rectangle_sum.h"
#include "arith/threshold.h"
#include "arith/threshold_grid.h"

namespace kalvestro {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Room for every entry: past t = 6 a term, e^-36 * 0.0001, is far below half a unit in the last
// place of the sum (above 0.88 there), so the sum settles before 60,001 abscissae.
constexpr std::size_t kMostEntries = 65536;

// The grid points the search tries, the first value past the grid after them, and the tail the
// search compares at each point: 301 lookups in the table.
class ThresholdGrid {
 public:
  ThresholdGrid() {
    double q = kGridStart;
    while (q <= kGridLast) {
      points_.push_back(q);
      tails_.push_back(SearchTailPercent(q));
      q = NextGridPoint(q);
    }
    points_.push_back(q);
  }

  double ThresholdFor(double pfa) const {
    // The tails fall along the grid, so the first point whose tail is below pfa splits it in two.
    // Halving without a branch: which half holds it depends on pfa, and guessing costs more.
    const double* tail = tails_.data();
    std::size_t count = tails_.size();
    while (count > 1) {
      const std::size_t half = count / 2;
      tail += half * static_cast<std::size_t>(!(tail[half - 1] < pfa));
      count -= half;
    }
    return points_[static_cast<std::size_t>(tail - tails_.data()) + !(*tail < pfa)];
  }

 private:
  std::vector<double> points_;
  std::vector<double> tails_;
};

// Constant-initialized: no guard, and so no lock, stands before the first use.
constinit std::atomic<const PartialSums*> publishedTable{nullptr};
constinit std::atomic<const ThresholdGrid*> publishedGrid{nullptr};

}  // namespace

// Steps the window's own running sum one abscissa at a time, so that every entry is what it holds.
PartialSums::PartialSums() {
  entries_.reserve(kMostEntries);
  RectangleSum running;
  // A sum that has not settled by the last entry there is room for never will, its terms being
  // far below a unit in its last place by then; so it counts as settled too.
  while (entries_.size() < kMostEntries) {
    const double abscissa = running.Abscissa();
    running.ExtendTo(abscissa);
    if (running.Settled()) {
      break;
    }
    entries_.push_back({abscissa, running.Sum()});
  }
  entries_.shrink_to_fit();
}

const PartialSums& PartialSums::Get() {
  return BuiltOnce(publishedTable);
}

std::size_t PartialSums::LastNotAbove(double upper) const {
  // The accumulated abscissae drift from k times the step by their rounding, far less than a step:
  // the guess is off by one at most, and a product guesses as well as a quotient.
  constexpr double kPerUnit = 1 / kRectangleStep;
  const std::size_t count = entries_.size();
  std::size_t k = std::min(static_cast<std::size_t>(upper * kPerUnit), count - 1);
  while (k + 1 < count && entries_[k + 1].abscissa <= upper) {
    ++k;
  }
  while (entries_[k].abscissa > upper) {
    --k;
  }
  return k;
}

double PartialSums::SumTo(double upper) const {
  // Written so that NaN takes no term too.
  if (!(upper >= 0)) {
    return 0.0;
  }
  // From the last entry on, the next term no longer changes the sum.
  if (upper >= entries_.back().abscissa) {
    return entries_.back().sum;
  }
  return entries_[LastNotAbove(upper)].sum;
}

double SearchTailPercent(double q) {
  return TailPercent(PartialSums::Get().Erf(q / std::sqrt(2.0), kThresholdPi));
}

double ThresholdFor(double pfa) {
  if (pfa == 0 || std::isnan(pfa) || pfa > kLargestPfa) {
    return kNaN;
  }
  return BuiltOnce(publishedGrid).ThresholdFor(pfa);
}

std::vector<double> SearchThresholds(std::span<const double> pfa) {
  std::vector<double> q(pfa.size());
  std::transform(pfa.begin(), pfa.end(), q.begin(), ThresholdFor);
  return q;
}

Calculation DetectionPercentAt(double q, double d) {
  if (!DetectionAccepts(q, d)) {
    return {CalcOutcome::Skipped, 0.0};
  }
  const double offset = DetectionOffset(q, d);
  const double e = PartialSums::Get().Erf(DetectionBound(offset), kDetectionPi);
  return {CalcOutcome::Computed, PercentOfSum(DetectionSum(offset, e))};
}

}  // namespace kalvestro
