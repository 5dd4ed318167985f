#include "analysis/partial_sums.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "analysis/built_once.h"
#include "analysis/furthest_count.h"
#include "analysis/lane_set.h"
#include "analysis/lanes.h"
#include "arith/detection_terms.h"
#include "arith/outcomes.h"
#include "arith/rectangle_sum.h"
#include "arith/threshold.h"
#include "arith/threshold_grid.h"

namespace kalvestro {
namespace {

// The p(FA) that no threshold answers.
bool Refused(double pfa) {
  return pfa == 0 || std::isnan(pfa) || pfa > kLargestPfa;
}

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
    tails_.fill(kNaN);
    for (std::size_t k = 0; k < kGridPoints; ++k) {
      tails_[k] = SearchTailPercent(kPoints[k]);
    }
    MakeBuckets();
  }

  // The answer is the number of grid tails not below pfa. A double's bits order positive values
  // as the values, so its top bits name a bucket of p(FA) narrower than the gap between two
  // neighbouring tails: the bucket gives the count at its upper end, and at most kBucketSpan
  // comparisons more settle it, without a branch.
  double ThresholdFor(double pfa) const {
    if (!narrowBuckets_) {
      return kPoints[Search(pfa)];
    }
    return InBucket(std::clamp(KeyOf(pfa) - lowestKey_, std::int64_t{0},
                               static_cast<std::int64_t>(counts_.size() - 1)),
                    pfa);
  }

  // For thresholds in lanes, which take the buckets when they are narrow: every p(FA) from the
  // lowest bucket's first one up to the largest has its bucket at KeyOf(pfa) - LowestKey(), and
  // every one below it, negative ones too, the first bucket.
  bool NarrowBuckets() const { return narrowBuckets_; }
  double LowestOfBuckets() const { return FirstOfKey(lowestKey_); }
  std::int64_t LowestKey() const { return lowestKey_; }
  // A bucket holds the doubles that share their sign, exponent and first kKeyMantissaBits bits of
  // mantissa: 1/128 of a power of two at most, below the 0.8 % that the tails drop by at the most
  // (next to q = 0; over 3 % at q = 3).
  static constexpr int kKeyMantissaBits = 7;
  static constexpr int kKeyShift = 52 - kKeyMantissaBits;

  // The threshold of pfa in its bucket.
  double InBucket(std::int64_t bucket, double pfa) const {
    std::size_t count = counts_[static_cast<std::size_t>(bucket)];
    const double* tail = &tails_[count];
    for (std::size_t k = 0; k < kBucketSpan; ++k) {
      // The NaN past the last tail never counts.
      count += static_cast<std::size_t>(tail[k] >= pfa);
    }
    return kPoints[count];
  }

 private:
  static constexpr std::size_t kBucketSpan = 2;

  // memcpy, as emscripten's libc++ has no std::bit_cast.
  static std::int64_t KeyOf(double pfa) {
    std::int64_t bits;
    std::memcpy(&bits, &pfa, sizeof bits);
    return bits >> kKeyShift;
  }
  static double FirstOfKey(std::int64_t key) {
    const std::int64_t bits = key << kKeyShift;
    double first;
    std::memcpy(&first, &bits, sizeof first);
    return first;
  }
  static double LastOfKey(std::int64_t key) { return std::nextafter(FirstOfKey(key + 1), 0.0); }

  // The tails fall along the grid, so the first point whose tail is below pfa splits it in two.
  // Halving without a branch: which half holds it depends on pfa, and guessing costs more.
  std::size_t Search(double pfa) const {
    const double* tail = tails_.data();
    std::size_t count = kGridPoints;
    while (count > 1) {
      const std::size_t half = count / 2;
      tail += half * static_cast<std::size_t>(!(tail[half - 1] < pfa));
      count -= half;
    }
    return static_cast<std::size_t>(tail - tails_.data()) + !(*tail < pfa);
  }

  // The first bucket takes every p(FA) below the lowest tail's bucket, the last every one above
  // the largest p(FA)'s; each bucket's counts at its two ends bound the counts inside it.
  void MakeBuckets() {
    lowestKey_ = KeyOf(tails_[kGridPoints - 1]) - 1;
    const std::int64_t buckets = KeyOf(kLargestPfa) - lowestKey_ + 1;
    counts_.resize(static_cast<std::size_t>(buckets));
    narrowBuckets_ = true;
    for (std::int64_t b = 0; b < buckets; ++b) {
      const double lowest =
          b == 0 ? -std::numeric_limits<double>::infinity() : FirstOfKey(lowestKey_ + b);
      const double highest =
          b + 1 == buckets ? std::numeric_limits<double>::infinity() : LastOfKey(lowestKey_ + b);
      const std::size_t atHighest = Search(highest);
      counts_[static_cast<std::size_t>(b)] = static_cast<std::uint16_t>(atHighest);
      narrowBuckets_ = narrowBuckets_ && Search(lowest) - atHighest <= kBucketSpan;
    }
  }

  // Past the last tail, kBucketSpan NaNs.
  std::array<double, kGridPoints + kBucketSpan> tails_;
  std::vector<std::uint16_t> counts_;
  std::int64_t lowestKey_ = 0;
  bool narrowBuckets_ = false;
};

#if defined(KALVESTRO_SSE2_LANES)

// The AVX2 instances of these templates never stand alone (see ThresholdsAvx2): GCC's warning of
// how their vectors would pass to a function compiled without AVX is moot. It gives it at the end
// of the file.
#pragma GCC diagnostic ignored "-Wpsabi"

#endif

#if defined(KALVESTRO_LANES)

// Each lane's threshold in its bucket, kept in registers.
template <typename L, std::size_t... I>
[[gnu::always_inline]] inline typename L::Vector InBuckets(const ThresholdGrid& grid,
                                                           const std::int64_t (&keys)[L::kCount],
                                                           const double (&pfa)[L::kCount],
                                                           std::index_sequence<I...>) {
  return L::Of(grid.InBucket(keys[I] - grid.LowestKey(), pfa[I])...);
}

// ThresholdFor in lanes, where the buckets are narrow: the refusals and the buckets' keys side by
// side, each lane's bucket read on its own. Returns how many points it did, a whole number of
// lanes.
template <typename L>
[[gnu::always_inline]] inline std::size_t ThresholdsInLanes(const ThresholdGrid& grid,
                                                            const double* pfa, double* q,
                                                            std::size_t count) {
  using V = typename L::Vector;
  const V lowest = L::All(grid.LowestOfBuckets());
  std::size_t k = 0;
  for (; k + L::kCount <= count; k += L::kCount) {
    const V p = L::Load(pfa + k);
    const V refused =
        L::Or(L::Or(L::Equal(p, L::All(0.0)), L::IsNaN(p)), L::Above(p, L::All(kLargestPfa)));
    double lanes[L::kCount];
    L::Store(lanes, p);
    // A refused lane reads the first bucket, whose answer is not kept.
    std::int64_t keys[L::kCount];
    L::StoreBitsShifted(keys, L::Select(refused, lowest, L::Max(p, lowest)),
                        ThresholdGrid::kKeyShift);
    L::Store(q + k,
             L::Select(refused, L::All(kNaN),
                       InBuckets<L>(grid, keys, lanes, std::make_index_sequence<L::kCount>())));
  }
  return k;
}

#endif

#if defined(KALVESTRO_SSE2_LANES)

std::size_t ThresholdsSse2(const ThresholdGrid& grid, const double* pfa, double* q,
                           std::size_t count) {
  return ThresholdsInLanes<Sse2Lanes>(grid, pfa, q, count);
}

#endif

#if defined(KALVESTRO_NEON_LANES)

std::size_t ThresholdsNeon(const ThresholdGrid& grid, const double* pfa, double* q,
                           std::size_t count) {
  return ThresholdsInLanes<NeonLanes>(grid, pfa, q, count);
}

#endif

#if defined(KALVESTRO_WASM128_LANES)

std::size_t ThresholdsWasm128(const ThresholdGrid& grid, const double* pfa, double* q,
                              std::size_t count) {
  return ThresholdsInLanes<Wasm128Lanes>(grid, pfa, q, count);
}

#endif

#if defined(KALVESTRO_AVX2_LANES)

// Flattened: the kernel and the lanes' AVX2 functions are compiled into this one AVX2 function.
[[gnu::target("avx2"), gnu::flatten]] std::size_t ThresholdsAvx2(const ThresholdGrid& grid,
                                                                 const double* pfa, double* q,
                                                                 std::size_t count) {
  return ThresholdsInLanes<Avx2Lanes>(grid, pfa, q, count);
}

#endif

// The points the lanes did, from the first (none without lanes). No AVX-512 instance: its eight
// lanes' buckets, each read on its own, took longer than AVX2's four, as long as the scalar code.
std::size_t ThresholdsIn(LaneSet lanes, [[maybe_unused]] const ThresholdGrid& grid,
                         [[maybe_unused]] const double* pfa, [[maybe_unused]] double* q,
                         [[maybe_unused]] std::size_t count) {
  switch (LaneSetUpTo(lanes, LaneSet::kAvx2)) {
#if defined(KALVESTRO_AVX2_LANES)
    case LaneSet::kAvx2:
      return ThresholdsAvx2(grid, pfa, q, count);
#endif
#if defined(KALVESTRO_SSE2_LANES)
    case LaneSet::kSse2:
      return ThresholdsSse2(grid, pfa, q, count);
#endif
#if defined(KALVESTRO_NEON_LANES)
    case LaneSet::kNeon:
      return ThresholdsNeon(grid, pfa, q, count);
#endif
#if defined(KALVESTRO_WASM128_LANES)
    case LaneSet::kWasm128:
      return ThresholdsWasm128(grid, pfa, q, count);
#endif
    default:
      return 0;
  }
}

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
  const auto [settled, count] = ReadPublished(settled_, count_);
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

// Reach leaves the last entry above upper unless the sum has settled, when every bound is held.
void PartialSums::Reader::See(double upper) {
  const std::size_t count = table_.Reach(upper);
  seen_ = Seen(table_, count);
  const double last = table_.At(count - 1).abscissa;
  seenBelow_ = last > upper ? last : std::numeric_limits<double>::infinity();
}

double PartialSums::SumTo(double upper) const {
  return Reader(*this).SumTo(upper);
}

std::size_t PartialSums::size() const {
  return Reach(std::numeric_limits<double>::infinity());
}

double SearchTailPercent(double q) {
  return TailPercent(PartialSums::Get().Erf(q / std::sqrt(2.0), kThresholdPi));
}

double ThresholdFor(double pfa) {
  return Refused(pfa) ? kNaN : BuiltOnce(publishedGrid).ThresholdFor(pfa);
}

// The grid is asked for once, when a p(FA) first needs it; the points the lanes leave over go one
// by one.
void SearchThresholds(std::span<const double> pfa, std::span<double> q, LaneSet lanes) {
  std::size_t k = 0;
  for (; k < pfa.size() && Refused(pfa[k]); ++k) {
    q[k] = kNaN;
  }
  if (k == pfa.size()) {
    return;
  }
  const ThresholdGrid& grid = BuiltOnce(publishedGrid);
  if (grid.NarrowBuckets()) {
    k += ThresholdsIn(lanes, grid, pfa.data() + k, q.data() + k, pfa.size() - k);
  }
  for (; k < pfa.size(); ++k) {
    q[k] = Refused(pfa[k]) ? kNaN : grid.ThresholdFor(pfa[k]);
  }
}

std::vector<double> SearchThresholds(std::span<const double> pfa) {
  std::vector<double> q(pfa.size());
  SearchThresholds(pfa, q);
  return q;
}

Calculation DetectionPercentAt(double q, double d) {
  PartialSums::Reader table(PartialSums::Get());
  return DetectionPercentAt(q, d, table);
}

}  // namespace kalvestro
