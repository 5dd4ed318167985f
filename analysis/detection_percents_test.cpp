#include "analysis/detection_percents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <random>
#include <span>
#include <vector>

#include "analysis/lane_set.h"
#include "analysis/lane_set_names_for_tests.h"
#include "analysis/partial_sums.h"
#include "arith/bit_cast.h"
#include "arith/outcomes.h"

namespace kalvestro {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr std::size_t kPoints = 1'000'000;

// Values that take every branch of the kernel: the ends of the threshold grid and of the range of
// d, the points just outside it, zeros of both signs, NaN of both signs, negative, tiny, huge and
// infinite values.
const std::vector<double> kEdges = {0.0,
                                    -0.0,
                                    0.02,
                                    1.2900000000000009,
                                    2.9999999999999800,
                                    3.0099999999999798,
                                    40.0,
                                    std::nextafter(40.0, 0.0),
                                    std::nextafter(40.0, kInf),
                                    std::numeric_limits<double>::denorm_min(),
                                    -std::numeric_limits<double>::denorm_min(),
                                    -0.2,
                                    -1e300,
                                    1e300,
                                    std::numeric_limits<double>::max(),
                                    kNaN,
                                    -kNaN,
                                    kInf,
                                    -kInf};

// A million points: most of them random in and around the ranges the functions take, one in
// eight an edge, and pairs where q is sqrt(d) exactly, so that the two sides of the mean meet.
struct Points {
  std::vector<double> q;
  std::vector<double> d;
};

Points MillionPoints() {
  std::mt19937_64 random(20270104);
  std::uniform_real_distribution<double> qs(-1.0, 7.0);
  std::uniform_real_distribution<double> ds(-1.0, 41.0);
  std::uniform_int_distribution<std::size_t> edge(0, kEdges.size() - 1);
  Points points;
  for (std::size_t k = 0; k < kPoints; ++k) {
    double q = random() % 8 == 0 ? kEdges[edge(random)] : qs(random);
    const double d = random() % 8 == 0 ? kEdges[edge(random)] : ds(random);
    if (random() % 64 == 0 && d >= 0) {
      q = std::sqrt(d);
    }
    points.q.push_back(q);
    points.d.push_back(d);
  }
  return points;
}

// The scalar function, point by point: what every lane set must give.
std::vector<double> OneByOne(std::span<const double> q, std::span<const double> d) {
  std::vector<double> p;
  for (std::size_t k = 0; k < d.size(); ++k) {
    p.push_back(ValueOrNaN(DetectionPercentAt(q[q.size() == 1 ? 0 : k], d[k])));
  }
  return p;
}

// Bits, so that a NaN of another sign or a zero of another sign would show.
void ExpectSameBits(std::span<const double> got, std::span<const double> expected,
                    std::span<const double> q, std::span<const double> d) {
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t k = 0; k < got.size(); ++k) {
    ASSERT_EQ(BitCast<std::uint64_t>(got[k]), BitCast<std::uint64_t>(expected[k]))
        << "point " << k << ": q " << q[q.size() == 1 ? 0 : k] << " d " << d[k] << " gave "
        << got[k] << " instead of " << expected[k];
  }
}

class DetectionPercentsIn : public testing::TestWithParam<LaneSet> {};

TEST_P(DetectionPercentsIn, GiveTheScalarBitsAtAMillionPoints) {
  const Points points = MillionPoints();
  std::vector<double> p(kPoints);
  DetectionPercents(points.q, points.d, p, GetParam());
  ExpectSameBits(p, OneByOne(points.q, points.d), points.q, points.d);
}

TEST_P(DetectionPercentsIn, GiveTheScalarBitsAtOneQForEveryPoint) {
  const Points points = MillionPoints();
  for (const double q : kEdges) {
    const std::span<const double> d(points.d.data(), kPoints / 100);
    std::vector<double> p(d.size());
    DetectionPercents(std::span(&q, 1), d, p, GetParam());
    ExpectSameBits(p, OneByOne(std::span(&q, 1), d), std::span(&q, 1), d);
  }
}

// Bounds on and next to every abscissa of the table, on both sides of the mean (d = 4, whose root
// is 2), where the lanes cannot be sure of an entry from the bound alone and read the abscissae.
TEST_P(DetectionPercentsIn, GiveTheScalarBitsAtBoundsOnAndNextToEveryAbscissa) {
  Points points;
  const std::size_t entries = PartialSums::Get().size();
  double abscissa = 0;
  for (std::size_t k = 0; k < entries; ++k, abscissa = abscissa + 0.0001) {
    const double q = abscissa * std::sqrt(2.0);
    for (const double near : {std::nextafter(q, -kInf), q, std::nextafter(q, kInf)}) {
      points.q.insert(points.q.end(), {near, 2 - near});
      points.d.insert(points.d.end(), {0.0, 4.0});
    }
  }
  std::vector<double> p(points.d.size());
  DetectionPercents(points.q, points.d, p, GetParam());
  ExpectSameBits(p, OneByOne(points.q, points.d), points.q, points.d);
}

// Every length up to a few lanes, from every start: the points the lanes leave over go one by one.
// And lengths next to a few hundred points, where the kernel's chunks of points end.
TEST_P(DetectionPercentsIn, GiveTheScalarBitsForEveryLengthAndStart) {
  const Points points = MillionPoints();
  std::vector<std::size_t> counts = {255, 256, 257, 511, 512, 513, 1029};
  for (std::size_t count = 0; count <= 9; ++count) {
    counts.push_back(count);
  }
  for (std::size_t start = 0; start < 4; ++start) {
    for (const std::size_t count : counts) {
      const std::span<const double> q(points.q.data() + start, count);
      const std::span<const double> d(points.d.data() + start, count);
      std::vector<double> p(count);
      DetectionPercents(q, d, p, GetParam());
      ExpectSameBits(p, OneByOne(q, d), q, d);
    }
  }
}

// Every lane set this CPU runs, the scalar one included; x86-64 always has SSE2, arm64 NEON.
INSTANTIATE_TEST_SUITE_P(EveryLaneSet, DetectionPercentsIn, testing::ValuesIn(LaneSetsHere()),
                         LaneSetTestName);

#if defined(KALVESTRO_SSE2_LANES)
TEST(LaneSets, IncludeSse2OnEveryX8664) {
  EXPECT_GE(LaneSetsHere().size(), 2u);
}
#endif

#if defined(__aarch64__)
TEST(LaneSets, AreScalarAndNeonOnEveryArm64) {
  EXPECT_EQ(LaneSetsHere(), (std::vector{LaneSet::kScalar, LaneSet::kNeon}));
  EXPECT_EQ(WidestLaneSet(), LaneSet::kNeon);
}
#endif

#if defined(__wasm_simd128__)
TEST(LaneSets, AreScalarAndWasm128InTheSimd128Build) {
  EXPECT_EQ(LaneSetsHere(), (std::vector{LaneSet::kScalar, LaneSet::kWasm128}));
  EXPECT_EQ(WidestLaneSet(), LaneSet::kWasm128);
}
#endif

}  // namespace
}  // namespace kalvestro
