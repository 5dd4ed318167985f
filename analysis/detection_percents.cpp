#include "analysis/detection_percents.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <utility>

#include "analysis/lane_set.h"
#include "analysis/lanes.h"
#include "analysis/partial_sums.h"
#include "arith/detection_terms.h"
#include "arith/outcomes.h"

namespace kalvestro {
namespace {

// The points one at a time: the reference every lane set gives the bits of.
void PercentsOneByOne(const double* q, std::size_t qStep, const double* d, double* p,
                      std::size_t count, PartialSums::Reader& table) {
  for (std::size_t k = 0; k < count; ++k) {
    p[k] = ValueOrNaN(DetectionPercentAt(q[k * qStep], d[k], table));
  }
}

#if defined(KALVESTRO_SSE2_LANES)

// The AVX2 and AVX-512 instances of these templates never stand alone (see PercentsAvx2): GCC's
// warning of how its vectors would pass to a function compiled without AVX is moot. It gives it at
// the end of the file.
#pragma GCC diagnostic ignored "-Wpsabi"

#endif

#if defined(KALVESTRO_LANES)

// The table's sum at each lane's bound, kept in registers.
template <typename L, std::size_t... I>
[[gnu::always_inline]] inline typename L::Vector SumsTo(const double (&bounds)[L::kCount],
                                                        PartialSums::Seen seen,
                                                        std::index_sequence<I...>) {
  return L::Of(seen.SumTo(bounds[I])...);
}

// The sum of each lane's entry.
template <typename L, std::size_t... I>
[[gnu::always_inline]] inline typename L::Vector SumsAt(const double (&entries)[L::kCount],
                                                        PartialSums::Seen seen,
                                                        std::index_sequence<I...>) {
  return L::Of(seen.SumAt(entries[I])...);
}

// The sums at the bounds, each lane's entry guessed in lanes (PartialSums::kStepsPerUnit): one
// read of the table a lane where every guess is sure, which is nearly always, and lies among the
// entries seen; else the entries are seen as far as the bounds, and each lane looks its bound up
// among the abscissae.
template <typename L>
[[gnu::always_inline]] inline typename L::Vector SumsOf(typename L::Vector bound,
                                                        PartialSums::Reader& table) {
  using V = typename L::Vector;
  const PartialSums::Seen seen = table.Entries();
  // Capped, so that an infinite bound has a whole part too, one no guess takes.
  const V steps =
      L::Min(L::Mul(bound, L::All(PartialSums::kStepsPerUnit)), L::All(seen.LastGuess() + 1));
  const V whole = L::Truncate(steps);
  const V fraction = L::Sub(steps, whole);
  const V sure =
      L::And(L::And(L::AtLeast(fraction, L::Min(whole, L::All(PartialSums::kGuessMargin))),
                    L::AtMost(fraction, L::All(PartialSums::kLastFraction))),
             L::AtMost(whole, L::All(seen.LastGuess())));
  if (L::TrueLanes(sure) == (1 << L::kCount) - 1) [[likely]] {
    double entries[L::kCount];
    L::Store(entries, whole);
    return SumsAt<L>(entries, seen, std::make_index_sequence<L::kCount>());
  }
  double bounds[L::kCount];
  L::Store(bounds, bound);
  double largest = 0.0;
  for (const double upper : bounds) {
    largest = std::max(largest, upper);
  }
  return SumsTo<L>(bounds, table.Cover(largest), std::make_index_sequence<L::kCount>());
}

// Points a pass of the kernel takes at a time: their offsets and bounds stay in the first-level
// cache between its two loops.
constexpr std::size_t kChunkPoints = 256;

// DetectionPercentAt's steps in lanes (partial_sums.h, detection_terms.h): the same operations on
// the same values, so the same bits. In two loops over a chunk of points: the roots and quotients
// first, then the table's reads, which no longer wait behind them. The points left over go one by
// one.
template <typename L>
[[gnu::always_inline]] inline void PercentsInLanes(const double* q, std::size_t qStep,
                                                   const double* d, double* p, std::size_t count,
                                                   PartialSums::Reader& table) {
  using V = typename L::Vector;
  const V erfFactor = L::All(2 / std::sqrt(kDetectionPi));
  // The offset of each point accepted, NaN for one skipped (an offset is never NaN).
  double offsets[kChunkPoints];
  double bounds[kChunkPoints];
  std::size_t first = 0;
  while (count - first >= L::kCount) {
    const std::size_t points = std::min(kChunkPoints, (count - first) / L::kCount * L::kCount);
    const double* qs = q + first * qStep;
    const double* ds = d + first;
    for (std::size_t k = 0; k < points; k += L::kCount) {
      const V qk = qStep == 0 ? L::All(*q) : L::Load(qs + k);
      const V dk = L::Load(ds + k);
      const V accepted =
          L::And(L::And(L::AtLeast(dk, L::All(kLowestD)), L::AtMost(dk, L::All(kHighestD))),
                 L::NotNaN(qk));
      const V offset = L::Sub(qk, L::Sqrt(dk));
      L::Store(offsets + k, L::Select(accepted, offset, L::All(kNaN)));
      // A point skipped looks up the first entry: its bound may be NaN.
      L::Store(bounds + k,
               L::Select(accepted, L::Div(L::Abs(offset), L::All(std::sqrt(2.0))), L::All(0.0)));
    }
    for (std::size_t k = 0; k < points; k += L::kCount) {
      const V offset = L::Load(offsets + k);
      const V e = L::Mul(erfFactor, SumsOf<L>(L::Load(bounds + k), table));
      const V sum = L::Select(L::AtLeast(offset, L::All(0.0)), L::Sub(L::All(1.0), e),
                              L::Add(e, L::All(1.0)));
      // Halving is exact: a product by 0.5 is the quotient by 2.
      const V percent = L::Mul(L::Mul(sum, L::All(100.0)), L::All(0.5));
      L::Store(p + first + k, L::Select(L::NotNaN(offset), percent, L::All(kNaN)));
    }
    first += points;
  }
  PercentsOneByOne(q + first * qStep, qStep, d + first, p + first, count - first, table);
}

#endif

#if defined(KALVESTRO_SSE2_LANES)

void PercentsSse2(const double* q, std::size_t qStep, const double* d, double* p, std::size_t count,
                  PartialSums::Reader& table) {
  PercentsInLanes<Sse2Lanes>(q, qStep, d, p, count, table);
}

#endif

#if defined(KALVESTRO_NEON_LANES)

void PercentsNeon(const double* q, std::size_t qStep, const double* d, double* p, std::size_t count,
                  PartialSums::Reader& table) {
  PercentsInLanes<NeonLanes>(q, qStep, d, p, count, table);
}

#endif

#if defined(KALVESTRO_WASM128_LANES)

void PercentsWasm128(const double* q, std::size_t qStep, const double* d, double* p,
                     std::size_t count, PartialSums::Reader& table) {
  PercentsInLanes<Wasm128Lanes>(q, qStep, d, p, count, table);
}

#endif

#if defined(KALVESTRO_AVX2_LANES)

// Flattened: the kernel and the lanes' AVX2 functions are compiled into this one AVX2 function.
[[gnu::target("avx2"), gnu::flatten]] void PercentsAvx2(const double* q, std::size_t qStep,
                                                        const double* d, double* p,
                                                        std::size_t count,
                                                        PartialSums::Reader& table) {
  PercentsInLanes<Avx2Lanes>(q, qStep, d, p, count, table);
}

#endif

#if defined(KALVESTRO_AVX512_LANES)

[[gnu::target("avx512f,avx512dq"), gnu::flatten]] void PercentsAvx512(const double* q,
                                                                      std::size_t qStep,
                                                                      const double* d, double* p,
                                                                      std::size_t count,
                                                                      PartialSums::Reader& table) {
  PercentsInLanes<Avx512Lanes>(q, qStep, d, p, count, table);
}

#endif

}  // namespace

void DetectionPercents(std::span<const double> q, std::span<const double> d, std::span<double> p,
                       LaneSet lanes) {
  const std::size_t qStep = q.size() == 1 ? 0 : 1;
  PartialSums::Reader table(PartialSums::Get());
  switch (lanes) {
#if defined(KALVESTRO_AVX512_LANES)
    case LaneSet::kAvx512:
      return PercentsAvx512(q.data(), qStep, d.data(), p.data(), d.size(), table);
#endif
#if defined(KALVESTRO_AVX2_LANES)
    case LaneSet::kAvx2:
      return PercentsAvx2(q.data(), qStep, d.data(), p.data(), d.size(), table);
#endif
#if defined(KALVESTRO_SSE2_LANES)
    case LaneSet::kSse2:
      return PercentsSse2(q.data(), qStep, d.data(), p.data(), d.size(), table);
#endif
#if defined(KALVESTRO_NEON_LANES)
    case LaneSet::kNeon:
      return PercentsNeon(q.data(), qStep, d.data(), p.data(), d.size(), table);
#endif
#if defined(KALVESTRO_WASM128_LANES)
    case LaneSet::kWasm128:
      return PercentsWasm128(q.data(), qStep, d.data(), p.data(), d.size(), table);
#endif
    default:
      return PercentsOneByOne(q.data(), qStep, d.data(), p.data(), d.size(), table);
  }
}

}  // namespace kalvestro
