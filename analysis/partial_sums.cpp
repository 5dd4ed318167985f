#include "analysis/partial_sums.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <vector>

#include "analysis/built_once.h"
#include "analysis/furthest_count.h"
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
// A table grows by this many entries at least, so that rising bounds grow it seldom.
constexpr std::size_t kLeastGrowth = 4096;

// The grid points the search tries, then the first value past the grid.
constexpr std::size_t kGridPoints = 301;
constexpr std::array<double, kGridPoints + 1> kPoints = [] {
  std::array<double, kGridPoints + 1> points{};
  double q = kGridStart;
  for (double& point : points) {
    point = q;
    q = NextGridPoint(q);
  }
  return points;
}();
static_assert(kPoints[kGridPoints - 1] <= kGridLast && kPoints[kGridPoints] > kGridLast);

// The tail the search compares at each grid point, worked out as far as the p(FA) asked so far
// need: like the window's search, a large p(FA) stops early, and one point pays for its own
// threshold only. Growing takes no lock, as the table's.
class ThresholdGrid {
 public:
  double ThresholdFor(double pfa) const {
    const std::size_t known = Known(pfa);
    // The tails fall along the grid, so the first point whose tail is below pfa splits it in two.
    // Halving without a branch: which half holds it depends on pfa, and guessing costs more.
    std::size_t first = 0;
    std::size_t count = known;
    while (count > 1) {
      const std::size_t half = count / 2;
      first += half * static_cast<std::size_t>(!(Tail(first + half - 1) < pfa));
      count -= half;
    }
    return kPoints[first + !(Tail(first) < pfa)];
  }

 private:
  double Tail(std::size_t k) const { return tails_[k].load(std::memory_order_relaxed); }

  // How many tails are known once the last of them is below pfa, or all of them.
  std::size_t Known(double pfa) const {
    const std::size_t count = count_.load(std::memory_order_acquire);
    if (count == kGridPoints || (count > 0 && Tail(count - 1) < pfa)) {
      return count;
    }
    std::size_t grown = count;
    while (grown < kGridPoints && (grown == 0 || !(Tail(grown - 1) < pfa))) {
      tails_[grown].store(SearchTailPercent(kPoints[grown]), std::memory_order_relaxed);
      ++grown;
    }
    return PublishFurthest(count_, grown);
  }

  // Readers see count_ of them.
  mutable std::array<std::atomic<double>, kGridPoints> tails_{};
  mutable std::atomic<std::size_t> count_{0};
};

// Constant-initialized, so no guard (and no lock) stands before its first use.
constinit ThresholdGrid grid;
constinit std::atomic<const PartialSums*> publishedTable{nullptr};

}  // namespace

PartialSums::PartialSums() : entries_(new Entry[kMostEntries]) {}

// Never destroyed: a thread still computing while the process exits, as a daemon thread of the
// Python module may be, must not find it gone.
const PartialSums& PartialSums::Get() {
  return BuiltOnce(publishedTable);
}

std::size_t PartialSums::Reach(double upper) const {
  // Settled first: once it is, the count read after it is the final one.
  const bool settled = settled_.load(std::memory_order_acquire);
  const std::size_t count = count_.load(std::memory_order_acquire);
  if (settled || (count > 0 && AbscissaAt(count - 1) > upper)) {
    return count;
  }
  return Grow(upper, count);
}

// Steps the window's running sum one abscissa at a time from the last published entry, so that
// every entry is what the window's sum holds there.
std::size_t PartialSums::Grow(double upper, std::size_t count) const {
  RectangleSum running =
      count == 0 ? RectangleSum() : RectangleSum::After(AbscissaAt(count - 1), SumAt(count - 1));
  const std::size_t enough = std::min(count + kLeastGrowth, kMostEntries);
  std::size_t grown = count;
  bool settled = false;
  while (grown < kMostEntries && (grown < enough || !(AbscissaAt(grown - 1) > upper))) {
    const double abscissa = running.Abscissa();
    running.ExtendTo(abscissa);
    if (running.Settled()) {
      settled = true;
      break;
    }
    entries_[grown].abscissa.store(abscissa, std::memory_order_relaxed);
    entries_[grown].sum.store(running.Sum(), std::memory_order_relaxed);
    ++grown;
  }
  const std::size_t published = PublishFurthest(count_, grown);
  // A sum that has not settled by the last entry there is room for never will, its terms being
  // far below a unit in its last place by then; so it counts as settled too.
  if (settled || grown == kMostEntries) {
    settled_.store(true, std::memory_order_release);
  }
  return published;
}

std::size_t PartialSums::LastNotAbove(double upper, std::size_t count) const {
  // The accumulated abscissae drift from k times the step by their rounding, far less than a step:
  // the guess is off by one at most, and a product guesses as well as a quotient.
  constexpr double kPerUnit = 1 / kRectangleStep;
  std::size_t k = std::min(static_cast<std::size_t>(upper * kPerUnit), count - 1);
  while (k + 1 < count && AbscissaAt(k + 1) <= upper) {
    ++k;
  }
  while (AbscissaAt(k) > upper) {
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
  if (upper >= AbscissaAt(count - 1)) {
    return SumAt(count - 1);
  }
  return SumAt(LastNotAbove(upper, count));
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
  return grid.ThresholdFor(pfa);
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
