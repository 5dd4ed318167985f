#include "analysis/exact_tails.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/exact_theory.h"
#include "analysis/lane_set.h"
#include "analysis/lane_set_names_for_tests.h"
#include "analysis/normal_tail.h"
#include "analysis/normal_tail_inverse.h"
#include "arith/double_double.h"
#include "arith/outcomes.h"

namespace kalvestro {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kTiny = std::numeric_limits<double>::denorm_min();
constexpr std::size_t kPoints = 1'000'000;

// Where the tail changes form or piece: the central edge 1/2, the pieces' bounds (eighths up to 4,
// quarters to 8, halves to 16, units to 40), 38.75 and the last piece's end, each with both
// neighbours and of both signs.
std::vector<double> Boundaries() {
  std::vector<double> bounds = {0.5, 38.75, 40.0};
  for (double x = 0.625; x < 4; x += 0.125) {
    bounds.push_back(x);
  }
  for (double x = 4; x < 8; x += 0.25) {
    bounds.push_back(x);
  }
  for (double x = 8; x < 16; x += 0.5) {
    bounds.push_back(x);
  }
  for (double x = 16; x < 40; x += 1) {
    bounds.push_back(x);
  }
  std::vector<double> edges;
  for (const double bound : bounds) {
    for (const double x : {std::nextafter(bound, 0.0), bound, std::nextafter(bound, kInf)}) {
      edges.push_back(x);
      edges.push_back(-x);
    }
  }
  return edges;
}

// Values no tail takes as a piece: zeros, NaNs and infinities of both signs, subnormals, the
// extremes of the doubles.
const std::vector<double> kSpecials = {0.0,
                                       -0.0,
                                       kNaN,
                                       -kNaN,
                                       kInf,
                                       -kInf,
                                       kTiny,
                                       -kTiny,
                                       std::numeric_limits<double>::min(),
                                       std::numeric_limits<double>::max(),
                                       -std::numeric_limits<double>::max(),
                                       1e-300,
                                       -1e-300};

// A draw from every kind of argument: spread over the whole domain of the tail, near the centre,
// where the tail is subnormal (37.5 to 38.6) or vanishes, any bits at all, a boundary, a special.
class Arguments {
 public:
  explicit Arguments(std::uint64_t seed) : random_(seed), boundaries_(Boundaries()) {}

  double Next() {
    switch (random_() % 8) {
      case 0:
        return Uniform(-0.6, 0.6);
      case 1:
        return Uniform(37.0, 41.0);
      case 2:
        return std::bit_cast<double>(random_());
      case 3:
        return boundaries_[random_() % boundaries_.size()];
      case 4:
        return kSpecials[random_() % kSpecials.size()];
      default:
        return Uniform(-41.0, 41.0);
    }
  }

  double Uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random_);
  }

  std::mt19937_64& Random() { return random_; }

 private:
  std::mt19937_64 random_;
  std::vector<double> boundaries_;
};

std::string Hex(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%a", x);
  return text;
}

// Bits, so that a NaN of another sign or a zero of another sign would show; the point's q (and d)
// said when they differ.
void ExpectSameBits(double got, double expected, double q, double d = kNaN) {
  ASSERT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(expected))
      << "q " << Hex(q) << " d " << Hex(d) << " gave " << Hex(got) << " instead of "
      << Hex(expected);
}

class ExactTailsIn : public testing::TestWithParam<LaneSet> {};

TEST_P(ExactTailsIn, GiveTheScalarTailsAtAMillionPoints) {
  Arguments arguments(20270104);
  std::vector<double> q(kPoints);
  for (double& x : q) {
    x = arguments.Next();
  }
  std::vector<double> p(kPoints);
  ExactTailPercents(q, p, GetParam());
  for (std::size_t k = 0; k < kPoints; ++k) {
    ExpectSameBits(p[k], ExactTailPercent(q[k]), q[k]);
  }
}

// The arguments q - sqrt(d) of every kind, from d spread up to 41^2 and q put where the difference
// takes each kind of value; and q and d of every special kind.
TEST_P(ExactTailsIn, GiveTheScalarDetectionPercentsAtAMillionPoints) {
  Arguments arguments(20270105);
  std::vector<double> q(kPoints);
  std::vector<double> d(kPoints);
  for (std::size_t k = 0; k < kPoints; ++k) {
    const int kind = static_cast<int>(arguments.Random()() % 8);
    d[k] = kind == 0   ? kSpecials[arguments.Random()() % kSpecials.size()]
           : kind == 1 ? arguments.Next()
                       : arguments.Uniform(0.0, 1681.0);
    q[k] = kind == 2 ? arguments.Next() : arguments.Next() + std::sqrt(d[k]);
  }
  std::vector<double> p(kPoints);
  ExactDetectionPercents(q, d, p, GetParam());
  for (std::size_t k = 0; k < kPoints; ++k) {
    ExpectSameBits(p[k], ExactDetectionPercent(q[k], d[k]), q[k], d[k]);
  }
}

TEST_P(ExactTailsIn, GiveTheScalarDetectionPercentsAtOneQForEveryPoint) {
  Arguments arguments(20270106);
  std::vector<double> d(kPoints / 100);
  for (double& x : d) {
    x = arguments.Uniform(0.0, 1681.0);
  }
  std::vector<double> qs = Boundaries();
  qs.insert(qs.end(), kSpecials.begin(), kSpecials.end());
  for (const double q : qs) {
    std::vector<double> p(d.size());
    ExactDetectionPercents(std::span(&q, 1), d, p, GetParam());
    for (std::size_t k = 0; k < d.size(); ++k) {
      ExpectSameBits(p[k], ExactDetectionPercent(q, d[k]), q, d[k]);
    }
  }
}

// The outer tail before its rounding, every part of it: a difference of the lanes' far below an ulp
// of the tail would change few of the rounded tails.
TEST_P(ExactTailsIn, GiveTheScalarOuterTailsAtAMillionPoints) {
  Arguments arguments(20270109);
  std::vector<DoubleDouble> x(kPoints);
  for (DoubleDouble& point : x) {
    const double hi = std::fabs(arguments.Next());
    point.hi = hi > 0.5 && hi < kLastPiece ? hi : arguments.Uniform(0.5, kLastPiece);
    point.lo = point.hi * arguments.Uniform(-0x1p-53, 0x1p-53);
  }
  std::vector<OuterTail> tails(kPoints);
  FastOuterTails(x, tails, GetParam());
  for (std::size_t k = 0; k < kPoints; ++k) {
    const OuterTail expected = OuterTailPercent(x[k], TailPrecision::kFast);
    const auto bits = [](const OuterTail& t) {
      return std::tuple(std::bit_cast<std::uint64_t>(t.value.mantissa.hi),
                        std::bit_cast<std::uint64_t>(t.value.mantissa.lo), t.value.exponent,
                        std::bit_cast<std::uint64_t>(t.scaled));
    };
    ASSERT_EQ(bits(tails[k]), bits(expected)) << "x " << Hex(x[k].hi) << " + " << Hex(x[k].lo);
  }
}

// Every length up to a few lanes and past a chunk, from every start: the lanes' last points are
// filled with copies, and the copies' results go nowhere.
TEST_P(ExactTailsIn, GiveTheScalarBitsForEveryLengthAndStart) {
  Arguments arguments(20270107);
  std::vector<double> q(1100);
  std::vector<double> d(q.size());
  for (std::size_t k = 0; k < q.size(); ++k) {
    q[k] = arguments.Uniform(-3.0, 8.0);
    d[k] = arguments.Uniform(0.0, 100.0);
  }
  for (std::size_t start = 0; start < 4; ++start) {
    for (const std::size_t count : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 255, 256, 257, 1000}) {
      const std::span<const double> qs(q.data() + start, count);
      const std::span<const double> ds(d.data() + start, count);
      std::vector<double> tails(count);
      std::vector<double> percents(count);
      std::vector<double> thresholds(count);
      ExactTailPercents(qs, tails, GetParam());
      ExactThresholds(ds, thresholds, GetParam());
      ExactDetectionPercents(qs, ds, percents, GetParam());
      for (std::size_t k = 0; k < count; ++k) {
        ExpectSameBits(tails[k], ExactTailPercent(qs[k]), qs[k]);
        ExpectSameBits(thresholds[k], ExactThreshold(ds[k]), ds[k]);
        ExpectSameBits(percents[k], ExactDetectionPercent(qs[k], ds[k]), qs[k], ds[k]);
      }
    }
  }
}

// Percentages of every kind: spread over (0, 100) and over its binary scales down to the
// subnormals, on both sides of T(1/2) and of 50, beside 100, any bits, and the specials.
std::vector<double> Percentages(std::uint64_t seed) {
  Arguments arguments(seed);
  const double edges[] = {kTailAtCentralEdge,
                          std::nextafter(kTailAtCentralEdge, 0.0),
                          std::nextafter(kTailAtCentralEdge, kInf),
                          100 - kTailAtCentralEdge,
                          50.0,
                          std::nextafter(50.0, 0.0),
                          std::nextafter(50.0, kInf),
                          std::nextafter(100.0, 0.0),
                          100.0,
                          kTiny};
  std::vector<double> percentages(kPoints);
  for (double& p : percentages) {
    switch (arguments.Random()() % 8) {
      case 0:
        p = std::ldexp(arguments.Uniform(1.0, 2.0), -static_cast<int>(arguments.Random()() % 1075));
        break;
      case 1:
        p = edges[arguments.Random()() % std::size(edges)];
        break;
      case 2:
        p = arguments.Next();
        break;
      case 3:
        p = 100 - std::ldexp(1.0, -static_cast<int>(arguments.Random()() % 60));
        break;
      default:
        p = arguments.Uniform(0.0, 100.0);
    }
  }
  return percentages;
}

TEST_P(ExactTailsIn, GiveTheScalarThresholdsAtAMillionPoints) {
  const std::vector<double> pfa = Percentages(20270108);
  std::vector<double> q(kPoints);
  ExactThresholds(pfa, q, GetParam());
  for (std::size_t k = 0; k < kPoints; ++k) {
    ExpectSameBits(q[k], ExactThreshold(pfa[k]), pfa[k]);
  }
}

// Both parts of the fast points, which a required Si/Ni takes on.
TEST_P(ExactTailsIn, GiveTheScalarPointsOfTailsAtAMillionPoints) {
  const std::vector<double> p = Percentages(20270110);
  std::vector<DoubleDouble> x(p.size());
  FastPointsOfTail(p, x, GetParam());
  for (std::size_t k = 0; k < p.size(); ++k) {
    const DoubleDouble expected =
        p[k] > 0 && p[k] < 100 ? PointOfTail(p[k], TailPrecision::kFast) : DoubleDouble{kNaN, 0.0};
    ASSERT_EQ(
        std::tuple(std::bit_cast<std::uint64_t>(x[k].hi), std::bit_cast<std::uint64_t>(x[k].lo)),
        std::tuple(std::bit_cast<std::uint64_t>(expected.hi),
                   std::bit_cast<std::uint64_t>(expected.lo)))
        << "p " << Hex(p[k]);
  }
}

// Requirements of every kind: p(FA) and p(D) of every kind, p(D) just above p(FA) (the points
// refined), 2 bw rc beside the index (Si/Ni near 0 dB, refined too), and bw and rc of every kind.
TEST_P(ExactTailsIn, GiveTheScalarRequiredSnrAtAMillionPoints) {
  Arguments arguments(20270111);
  const std::vector<double> pfa = Percentages(20270112);
  std::vector<double> pd(pfa.size());
  std::vector<double> bw(pfa.size());
  std::vector<double> rc(pfa.size());
  for (std::size_t k = 0; k < pfa.size(); ++k) {
    const int kind = static_cast<int>(arguments.Random()() % 8);
    pd[k] = kind == 0   ? std::nextafter(pfa[k], 100.0) * (1 + arguments.Uniform(0, 1e-9))
            : kind == 1 ? arguments.Next()
                        : pfa[k] + (100 - pfa[k]) * arguments.Uniform(0, 1);
    bw[k] = kind == 2 ? kSpecials[arguments.Random()() % kSpecials.size()]
                      : std::pow(10.0, arguments.Uniform(-3, 9));
    rc[k] = kind == 3 ? 0.5 * ExactRequiredIndex(pfa[k], pd[k]) / bw[k] *
                            (1 + arguments.Uniform(-1e-6, 1e-6))
            : kind == 4 ? kSpecials[arguments.Random()() % kSpecials.size()]
                        : std::pow(10.0, arguments.Uniform(-3, 3));
  }
  std::vector<double> snrDb(pfa.size());
  ExactRequiredSnrDbs(pfa, pd, bw, rc, snrDb, GetParam());
  for (std::size_t k = 0; k < pfa.size(); ++k) {
    ASSERT_EQ(std::bit_cast<std::uint64_t>(snrDb[k]),
              std::bit_cast<std::uint64_t>(ExactRequiredSnrDb(pfa[k], bw[k], rc[k], pd[k])))
        << "p(FA) " << Hex(pfa[k]) << " p(D) " << Hex(pd[k]) << " bw " << Hex(bw[k]) << " rc "
        << Hex(rc[k]);
  }
  const double onePfa = 1.0;
  const std::size_t some = pfa.size() / 10;
  std::vector<double> oneSnrDb(some);
  ExactRequiredSnrDbs(std::span(&onePfa, 1), std::span(pd).first(some), std::span(bw).first(some),
                      std::span(rc).first(some), oneSnrDb, GetParam());
  for (std::size_t k = 0; k < some; ++k) {
    ASSERT_EQ(std::bit_cast<std::uint64_t>(oneSnrDb[k]),
              std::bit_cast<std::uint64_t>(ExactRequiredSnrDb(onePfa, bw[k], rc[k], pd[k])))
        << "p(D) " << Hex(pd[k]) << " bw " << Hex(bw[k]) << " rc " << Hex(rc[k]);
  }
}

TEST_P(ExactTailsIn, TakeOneValueForEveryPoint) {
  const double x = 1.5;
  std::vector<double> tails(5);
  std::vector<double> thresholds(5);
  ExactTailPercents(std::span(&x, 1), tails, GetParam());
  ExactThresholds(std::span(&x, 1), thresholds, GetParam());
  for (std::size_t k = 0; k < tails.size(); ++k) {
    ExpectSameBits(tails[k], ExactTailPercent(x), x);
    ExpectSameBits(thresholds[k], ExactThreshold(x), x);
  }
}

// Every lane set this CPU runs, the scalar one included.
INSTANTIATE_TEST_SUITE_P(EveryLaneSet, ExactTailsIn, testing::ValuesIn(LaneSetsHere()),
                         LaneSetTestName);

}  // namespace
}  // namespace kalvestro
