#include "analysis/partial_sums.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>
#include <vector>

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
// A table grows by this many entries at least, so that rising bounds take the lock seldom.
constexpr std::size_t kLeastGrowth = 4096;

// The grid points the search tries, the first value past the grid after them, and the tail the
// search compares at each point, worked out as far as the p(FA) asked so far need: like the
// window's search, a large p(FA) stops early, and one point pays for its own threshold only.
// Growing takes a lock; a search among the tails already known takes none.
class ThresholdGrid {
 public:
  ThresholdGrid() {
    double q = kGridStart;
    while (q <= kGridLast) {
      points_.push_back(q);
      q = NextGridPoint(q);
    }
    points_.push_back(q);
    tails_.resize(points_.size() - 1);
  }

  double ThresholdFor(double pfa) const {
    const std::size_t known = Known(pfa);
    // The tails fall along the grid, so the first point whose tail is below pfa splits it in two.
    // Halving without a branch: which half holds it depends on pfa, and guessing costs more.
    const double* tail = tails_.data();
    std::size_t count = known;
    while (count > 1) {
      const std::size_t half = count / 2;
      tail += half * static_cast<std::size_t>(!(tail[half - 1] < pfa));
      count -= half;
    }
    return points_[static_cast<std::size_t>(tail - tails_.data()) + !(*tail < pfa)];
  }

 private:
  // How many tails are known once the last of them is below pfa, or all of them.
  std::size_t Known(double pfa) const {
    const std::size_t count = count_.load(std::memory_order_acquire);
    if (count == tails_.size() || (count > 0 && tails_[count - 1] < pfa)) {
      return count;
    }
    const std::lock_guard<std::mutex> lock(growing_);
    std::size_t grown = count_.load(std::memory_order_relaxed);
    while (grown < tails_.size() && (grown == 0 || !(tails_[grown - 1] < pfa))) {
      tails_[grown] = SearchTailPercent(points_[grown]);
      ++grown;
    }
    count_.store(grown, std::memory_order_release);
    return grown;
  }

  std::vector<double> points_;
  // Written in turn under growing_; readers see count_ of them.
  mutable std::vector<double> tails_;
  mutable std::atomic<std::size_t> count_{0};
  mutable std::mutex growing_;
};

// Never destroyed, as the table: a thread still at work while the process exits finds it whole.
const ThresholdGrid& Grid() {
  static const ThresholdGrid* const grid = new ThresholdGrid;
  return *grid;
}

}  // namespace

PartialSums::PartialSums() : entries_(new Entry[kMostEntries]) {}

// Never destroyed: a thread still computing while the process exits, as a daemon thread of the
// Python module may be, must not find it gone.
const PartialSums& PartialSums::Get() {
  static const PartialSums* const table = new PartialSums;
  return *table;
}

std::size_t PartialSums::Reach(double upper) const {
  // Settled first: once it is, the count read after it is the final one.
  const bool settled = settled_.load(std::memory_order_acquire);
  const std::size_t count = count_.load(std::memory_order_acquire);
  if (settled || (count > 0 && entries_[count - 1].abscissa > upper)) {
    return count;
  }
  return Grow(upper);
}

// Steps the window's own running sum one abscissa at a time, so that every entry is what it holds.
std::size_t PartialSums::Grow(double upper) const {
  const std::lock_guard<std::mutex> lock(growing_);
  std::size_t count = count_.load(std::memory_order_relaxed);
  const std::size_t enough = std::min(count + kLeastGrowth, kMostEntries);
  bool settled = settled_.load(std::memory_order_relaxed);
  while (!settled && count < kMostEntries &&
         (count < enough || !(entries_[count - 1].abscissa > upper))) {
    const double abscissa = running_.Abscissa();
    running_.ExtendTo(abscissa);
    settled = running_.Settled();
    if (!settled) {
      entries_[count++] = {abscissa, running_.Sum()};
    }
  }
  count_.store(count, std::memory_order_release);
  // A sum that has not settled by the last entry there is room for never will, its terms being
  // far below a unit in its last place by then; so it counts as settled too.
  if (settled || count == kMostEntries) {
    settled_.store(true, std::memory_order_release);
  }
  return count;
}

std::size_t PartialSums::LastNotAbove(double upper, std::size_t count) const {
  // The accumulated abscissae drift from k times the step by their rounding, far less than a step:
  // the guess is off by one at most, and a product guesses as well as a quotient.
  constexpr double kPerUnit = 1 / kRectangleStep;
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
  const std::size_t count = Reach(upper);
  // From the last entry on, the next term no longer changes the sum.
  if (upper >= entries_[count - 1].abscissa) {
    return entries_[count - 1].sum;
  }
  return entries_[LastNotAbove(upper, count)].sum;
}

std::size_t PartialSums::size() const {
  return Reach(std::numeric_limits<double>::infinity());
}

double SearchTailPercent(double q) {
  return TailPercent(PartialSums::Get().Erf(q / std::sqrt(2.0), kThresholdPi));
}

double ThresholdFor(double pfa) {
  if (pfa == 0 || std::isnan(pfa) || pfa > kLargestPfa) {
    return kNaN;
  }
  return Grid().ThresholdFor(pfa);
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
