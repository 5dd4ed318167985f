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
#include "arith/outcomes.h"
#include "arith/rectangle_sum.h"
#include "arith/threshold.h"
#include "arith/threshold_grid.h"

namespace kalvestro {
namespace {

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

// The tail the search compares at each grid point: the whole grid at once, a search's worth of
// the table (up to 3 / sqrt(2)), so that searches read plain numbers.
class ThresholdGrid {
 public:
  ThresholdGrid() {
    for (std::size_t k = 0; k < kGridPoints; ++k) {
      tails_[k] = SearchTailPercent(kPoints[k]);
    }
  }

  double ThresholdFor(double pfa) const {
    // The tails fall along the grid, so the first point whose tail is below pfa splits it in two.
    // Halving without a branch: which half holds it depends on pfa, and guessing costs more.
    const double* tail = tails_.data();
    std::size_t count = kGridPoints;
    while (count > 1) {
      const std::size_t half = count / 2;
      tail += half * static_cast<std::size_t>(!(tail[half - 1] < pfa));
      count -= half;
    }
    return kPoints[static_cast<std::size_t>(tail - tails_.data()) + !(*tail < pfa)];
  }

 private:
  std::array<double, kGridPoints> tails_;
};

// Constant-initialized, so no guard (and no lock) stands before their first use.
constinit std::atomic<const ThresholdGrid*> publishedGrid{nullptr};
constinit std::atomic<const PartialSums*> publishedTable{nullptr};

}  // namespace

PartialSums::PartialSums() = default;

PartialSums::~PartialSums() {
  for (const std::atomic<const Block*>& block : blocks_) {
    delete block.load(std::memory_order_relaxed);
  }
}

// Never destroyed: a thread still computing while the process exits, as a daemon thread of the
// Python module may be, must not find it gone.
const PartialSums& PartialSums::Get() {
  return BuiltOnce(publishedTable);
}

std::size_t PartialSums::Reach(double upper) const {
  // Settled first: once it is, the count read after it is the final one.
  const bool settled = settled_.load(std::memory_order_acquire);
  const std::size_t count = count_.load(std::memory_order_acquire);
  if (settled || (count > 0 && At(count - 1).abscissa > upper)) {
    return count;
  }
  return Grow(upper, count);
}

namespace {

// Steps the window's running sum one abscissa at a time, so that every entry is what it holds.
template <typename Block>
Block* MakeBlock(RectangleSum running) {
  auto* block = new Block;
  while (block->count < block->entries.size()) {
    const double abscissa = running.Abscissa();
    running.Step();
    if (running.Settled()) {
      block->settled = true;
      break;
    }
    block->entries[block->count++] = {abscissa, running.Sum()};
  }
  block->after = running;
  return block;
}

}  // namespace

// Below count every block is published; count is a whole number of blocks until the sum settles.
std::size_t PartialSums::Grow(double upper, std::size_t count) const {
  const std::size_t enough = count + kLeastGrowth;
  for (std::size_t b = count / kBlockSize;; ++b) {
    const Block* block = blocks_[b].load(std::memory_order_acquire);
    if (block == nullptr) {
      const RectangleSum start =
          b == 0 ? RectangleSum() : blocks_[b - 1].load(std::memory_order_acquire)->after;
      Block* mine = MakeBlock<Block>(start);
      if (blocks_[b].compare_exchange_strong(block, mine, std::memory_order_acq_rel,
                                             std::memory_order_acquire)) {
        block = mine;
      } else {
        delete mine;
      }
    }
    const std::size_t reached = PublishFurthest(count_, b * kBlockSize + block->count);
    // A sum that has not settled by the last entry there is room for never will, its terms being
    // far below a unit in its last place by then; so it counts as settled too.
    if (block->settled || b + 1 == kMostBlocks) {
      settled_.store(true, std::memory_order_release);
      return reached;
    }
    if (reached >= enough && block->entries[kBlockSize - 1].abscissa > upper) {
      return reached;
    }
  }
}

const PartialSums::Entry& PartialSums::LastNotAbove(double upper, std::size_t count) const {
  // The accumulated abscissae drift from k times the step by their rounding, far less than a step:
  // the guess is off by one at most, and a product guesses as well as a quotient. Neighbours in
  // the same block are reached without fetching the block again.
  constexpr double kPerUnit = 1 / kRectangleStep;
  // Clamped as a double, which an infinite upper leaves finite.
  auto k = static_cast<std::size_t>(std::min(upper * kPerUnit, static_cast<double>(count - 1)));
  const Entry* entry = &At(k);
  while (k + 1 < count) {
    const Entry& next = (k + 1) % kBlockSize != 0 ? entry[1] : At(k + 1);
    if (next.abscissa > upper) {
      break;
    }
    entry = &next;
    ++k;
  }
  while (entry->abscissa > upper) {
    entry = k % kBlockSize != 0 ? entry - 1 : &At(k - 1);
    --k;
  }
  return *entry;
}

double PartialSums::SumTo(double upper) const {
  // Written so that NaN takes no term too.
  if (!(upper >= 0)) {
    return 0.0;
  }
  // From the last entry on, the next term no longer changes the sum: the search ends there.
  return LastNotAbove(upper, Reach(upper)).sum;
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
