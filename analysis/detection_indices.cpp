#include "analysis/detection_indices.h"

#include <cstddef>
#include <limits>
#include <span>
#include <utility>

#include "analysis/lane_set.h"
#include "analysis/lanes.h"
#include "arith/detection_index.h"
#include "arith/fixed_base_power.h"
#include "arith/fourth_power.h"
#include "arith/outcomes.h"
#include "arith/quick_exp.h"
#include "arith/rounding_decision.h"

namespace kalvestro {
namespace {

// Where bw and rc are read from: one value for every point (step 0) or one per point.
struct Inputs {
  const double* bw;
  std::size_t bwStep;
  const double* rc;
  std::size_t rcStep;
  const double* snrDb;
};

double IndexAt(const Inputs& in, std::size_t k) {
  return ValueOrNaN(DetectionIndex(in.bw[k * in.bwStep], in.rc[k * in.rcStep], in.snrDb[k]));
}

// The points one at a time: the reference every lane set gives the bits of.
void IndicesOneByOne(const Inputs& in, double* d, std::size_t first, std::size_t end) {
  for (std::size_t k = first; k < end; ++k) {
    d[k] = IndexAt(in, k);
  }
}

#if defined(KALVESTRO_SSE2_LANES)

// The AVX2 and AVX-512 instances of these templates never stand alone (see IndicesAvx2): GCC's
// warning of how its vectors would pass to a function compiled without AVX is moot. It gives it at
// the end of the file.
#pragma GCC diagnostic ignored "-Wpsabi"

#endif

#if defined(KALVESTRO_LANES)

// The exponents of ten the lanes take, |y| = |Si/Ni| / 20 from 2^-56 to 64, but 23: there PowerOf
// takes none of its special ways but the quick try and the rounding of the normal range, its
// result lies between 2^-213 and 2^213, so that its scale is a normal power of two, and the fourth
// power's quick try takes it. Every other point goes one by one.
constexpr double kLargestExponentInLanes = 64;
static_assert(kLargestExponentInLanes * power::kTen.log2 < 213);
static_assert(0x1p213 < fourth_power::kLargestQuick && 0x1p-213 > fourth_power::kSmallestQuick);

// ExpReducedQuick's table entry and scale 2^((k - j) / 64), j = k & 63, for each lane's k.
template <typename L>
struct TableRead {
  DoubleDoubleOf<LaneValues<L>> entry;
  LaneValues<L> scale;
};

template <typename L, std::size_t... I>
[[gnu::always_inline]] inline TableRead<L> ReadTable(LaneValues<L> k, std::index_sequence<I...>) {
  double lanes[L::kCount];
  L::Store(lanes, k.v);
  const int ks[] = {static_cast<int>(lanes[I])...};
  const int js[] = {(ks[I] & 63)...};
  return {{L::Of(exp_constants::kTwoToJBy64[js[I]].hi...),
           L::Of(exp_constants::kTwoToJBy64[js[I]].lo...)},
          L::Of(power::NormalPowerOfTwo((ks[I] - js[I]) / 64)...)};
}

// DetectionIndex's steps in lanes (detection_index.cpp, fixed_base_power.cpp, fourth_power.cpp),
// the same templates on the same values, so the same bits. A lane whose value is outside the
// lanes' range, or whose quick power or quick fourth power leaves its rounding in doubt, is worked
// out again one by one, as are the points left over.
template <typename L>
[[gnu::always_inline]] inline std::size_t IndicesInLanes(const Inputs& in, double* d,
                                                         std::size_t count) {
  using T = LaneValues<L>;
  constexpr int kAllLanes = (1 << L::kCount) - 1;
  std::size_t oneByOne = 0;
  std::size_t k = 0;
  for (; k + L::kCount <= count; k += L::kCount) {
    const T bw = in.bwStep == 0 ? T(*in.bw) : T(L::Load(in.bw + k));
    const T rc = in.rcStep == 0 ? T(*in.rc) : T(L::Load(in.rc + k));
    const T y = T(L::Load(in.snrDb + k)) / 20;
    const typename L::Vector size = L::Abs(y.v);
    const typename L::Vector inRange =
        L::Select(L::Equal(y.v, L::All(power::kMidpointExponent)), L::All(0.0),
                  L::And(L::AtLeast(size, L::All(power::kSmallestUnlikeOne)),
                         L::AtMost(size, L::All(kLargestExponentInLanes))));
    // A lane out of range computes at y = 1, whose k any int holds.
    const T exponent = L::Select(inRange, y.v, L::All(1.0));
    const power::ReducedArgument<T> reduced = power::QuickReduction(power::kTen, exponent);
    const TableRead<L> table = ReadTable<L>(reduced.k, std::make_index_sequence<L::kCount>());
    const auto amplitude =
        DecidedRounding(QuickExpTimes(table.entry, reduced.r), kQuickExpRelativeErrorBound);
    const auto fourth = fourth_power::QuickFourthPower(amplitude.value * table.scale);
    const T t = (2 * bw) * rc;
    const T index = t * fourth.value;
    const typename L::Vector finite =
        L::AtMost(L::Abs(index.v), L::All(std::numeric_limits<double>::max()));
    const typename L::Vector noFactor =
        L::Or(L::Equal(bw.v, L::All(0.0)), L::Equal(rc.v, L::All(0.0)));
    L::Store(d + k, L::Select(noFactor, L::All(kNaN), L::Select(finite, index.v, L::All(kNaN))));
    const int decided =
        L::TrueLanes(L::And(inRange, L::And(amplitude.decided.v, fourth.decided.v)));
    if (decided != kAllLanes) {
      for (std::size_t i = 0; i < L::kCount; ++i) {
        if (!(decided >> i & 1)) {
          d[k + i] = IndexAt(in, k + i);
          ++oneByOne;
        }
      }
    }
  }
  IndicesOneByOne(in, d, k, count);
  return oneByOne + (count - k);
}

#endif

#if defined(KALVESTRO_SSE2_LANES)

[[gnu::flatten]] std::size_t IndicesSse2(const Inputs& in, double* d, std::size_t count) {
  return IndicesInLanes<Sse2Lanes>(in, d, count);
}

#endif

#if defined(KALVESTRO_NEON_LANES)

[[gnu::flatten]] std::size_t IndicesNeon(const Inputs& in, double* d, std::size_t count) {
  return IndicesInLanes<NeonLanes>(in, d, count);
}

#endif

#if defined(KALVESTRO_WASM128_LANES)

[[gnu::flatten]] std::size_t IndicesWasm128(const Inputs& in, double* d, std::size_t count) {
  return IndicesInLanes<Wasm128Lanes>(in, d, count);
}

#endif

#if defined(KALVESTRO_AVX2_LANES)

// Flattened: the kernel and the lanes' AVX2 functions are compiled into this one AVX2 function.
[[gnu::target("avx2"), gnu::flatten]] std::size_t IndicesAvx2(const Inputs& in, double* d,
                                                              std::size_t count) {
  return IndicesInLanes<Avx2Lanes>(in, d, count);
}

#endif

#if defined(KALVESTRO_AVX512_LANES)

[[gnu::target("avx512f,avx512dq"), gnu::flatten]] std::size_t IndicesAvx512(const Inputs& in,
                                                                            double* d,
                                                                            std::size_t count) {
  return IndicesInLanes<Avx512Lanes>(in, d, count);
}

#endif

}  // namespace

std::size_t DetectionIndices(std::span<const double> bw, std::span<const double> rc,
                             std::span<const double> snrDb, std::span<double> d, LaneSet lanes) {
  const Inputs in{bw.data(), bw.size() == 1 ? 0u : 1u, rc.data(), rc.size() == 1 ? 0u : 1u,
                  snrDb.data()};
  switch (lanes) {
#if defined(KALVESTRO_AVX512_LANES)
    case LaneSet::kAvx512:
      return IndicesAvx512(in, d.data(), d.size());
#endif
#if defined(KALVESTRO_AVX2_LANES)
    case LaneSet::kAvx2:
      return IndicesAvx2(in, d.data(), d.size());
#endif
#if defined(KALVESTRO_SSE2_LANES)
    case LaneSet::kSse2:
      return IndicesSse2(in, d.data(), d.size());
#endif
#if defined(KALVESTRO_NEON_LANES)
    case LaneSet::kNeon:
      return IndicesNeon(in, d.data(), d.size());
#endif
#if defined(KALVESTRO_WASM128_LANES)
    case LaneSet::kWasm128:
      return IndicesWasm128(in, d.data(), d.size());
#endif
    default:
      IndicesOneByOne(in, d.data(), 0, d.size());
      return d.size();
  }
}

}  // namespace kalvestro
