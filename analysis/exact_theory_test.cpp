#include "analysis/exact_theory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>

#include "arith/bit_cast.h"
#include "arith/outcomes.h"

namespace kalvestro {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kUlp = std::numeric_limits<double>::epsilon();

// These come from the library's erfc and its inverse, accurate to an ulp or two, plus the roundings
// of the scaling around them: a few ulps apart from the true value, never the same bits. The
// references are the true values to the digits shown, from 40-digit arithmetic.
constexpr double kTailTolerance = 8 * kUlp;

struct TailCase {
  double q;
  double percent;
};

void PrintTo(const TailCase& c, std::ostream* out) {
  *out << "q " << c.q;
}

class ExactTailTest : public testing::TestWithParam<TailCase> {};

TEST_P(ExactTailTest, MatchesTheNormalTail) {
  const TailCase& c = GetParam();
  EXPECT_NEAR(ExactTailPercent(c.q), c.percent, kTailTolerance * c.percent) << c.q;
}

// 1.2815515655446004 is the double nearest the 90 % point of the unit normal; 3 leaves the
// classic 0.13498980316301 %.
INSTANTIATE_TEST_SUITE_P(Cited, ExactTailTest,
                         testing::Values(TailCase{1.2815515655446004, 10.000000000000001729},
                                         TailCase{3.0, 0.13498980316300945267}, TailCase{0.0, 50.0},
                                         TailCase{kInf, 0.0}, TailCase{-kInf, 100.0}));

TEST(ExactTail, TheCitedValuesToTheirOwnDigits) {
  EXPECT_NEAR(ExactTailPercent(1.2815515655446004), 10.0, kTailTolerance * 10);
  // Cited to fourteen significant digits: half a unit in the last of them.
  EXPECT_NEAR(ExactTailPercent(3.0), 0.13498980316301, 0.5e-14);
}

TEST(ExactTail, NaNForNaN) {
  EXPECT_TRUE(std::isnan(ExactTailPercent(kNaN)));
  EXPECT_TRUE(std::isnan(ExactTailPercent(-kNaN)));
}

TEST(ExactThreshold, RoundTripsThroughTheTail) {
  for (const double p : {1e-10, 1e-6, 0.01, 0.1, 1.0, 5.0, 10.0, 30.0, 49.5, 50.0, 70.0, 99.9}) {
    const double q = ExactThreshold(p);
    // The tail's relative slope, about q^2 for large q, multiplies the inverse's few ulps.
    const double slope = std::max(1.0, q * q);
    EXPECT_NEAR(ExactTailPercent(q), p, kTailTolerance * slope * p) << p;
  }
}

TEST(ExactThreshold, TheNinetyPercentPoint) {
  EXPECT_NEAR(ExactThreshold(10.0), 1.2815515655446004670, kTailTolerance * 1.28);
  EXPECT_EQ(ExactThreshold(50.0), 0.0);
}

// The smallest percentages, down to the smallest subnormal, have their points (38.586855829049367
// at 5e-324 %, from 40-digit arithmetic); a division by 100 first would have underflowed. Their
// tails are so coarse that the point's tail gives the percentage back exactly.
TEST(ExactThreshold, TheSmallestPercentagesHaveTheirPoints) {
  EXPECT_EQ(ExactThreshold(5e-324), 38.58685582904937);
  for (const double p : {5e-324, 1e-323, 1e-322, 4.9e-322, 5e-322}) {
    const double q = ExactThreshold(p);
    ASSERT_TRUE(std::isfinite(q)) << p;
    EXPECT_EQ(ExactTailPercent(q), p) << p;
  }
}

TEST(ExactThreshold, NaNOutsideTheOpenRange) {
  for (const double p : {0.0, -0.0, -1.0, 100.0, 150.0, kInf, -kInf, kNaN}) {
    EXPECT_TRUE(std::isnan(ExactThreshold(p))) << p;
  }
}

TEST(ExactDetection, WithoutSignalItIsTheTail) {
  for (const double q : {0.0, 0.02, 1.2900000000000009, 2.3299999999999943, 3.0099999999999798}) {
    EXPECT_EQ(ExactDetectionPercent(q, 0.0), ExactTailPercent(q)) << q;
  }
}

TEST(ExactDetection, TheWindowsWorkedPoint) {
  // q 1.29 and d 2, the program's own example; the estimate gives 54.946507444068125 there.
  EXPECT_NEAR(ExactDetectionPercent(1.29, 2.0), 54.942690790933441442, kTailTolerance * 55);
}

TEST(ExactDetection, NaNForNaNOrNegativeIndex) {
  EXPECT_TRUE(std::isnan(ExactDetectionPercent(kNaN, 1.0)));
  EXPECT_TRUE(std::isnan(ExactDetectionPercent(1.0, kNaN)));
  EXPECT_TRUE(std::isnan(ExactDetectionPercent(1.0, -0.2)));
  EXPECT_EQ(ExactDetectionPercent(1.0, kInf), 100.0);
}

// One NaN handed out, kNaN's bits, whatever NaN came in (of either sign, with a payload of its own)
// and where the arithmetic makes one (x86-64's own is negative).
TEST(ExactTheory, EveryNaNIsKNaNsBits) {
  const double payload = BitCast<double>(std::uint64_t{0xfff8000000012345});
  const std::uint64_t expected = BitCast<std::uint64_t>(kNaN);
  for (const double nan : {kNaN, -kNaN, payload}) {
    EXPECT_EQ(BitCast<std::uint64_t>(ExactTailPercent(nan)), expected);
    EXPECT_EQ(BitCast<std::uint64_t>(ExactThreshold(nan)), expected);
    EXPECT_EQ(BitCast<std::uint64_t>(ExactDetectionPercent(nan, 1.0)), expected);
    EXPECT_EQ(BitCast<std::uint64_t>(ExactDetectionPercent(1.0, nan)), expected);
    EXPECT_EQ(BitCast<std::uint64_t>(ExactRequiredIndex(nan, 50.0)), expected);
    EXPECT_EQ(BitCast<std::uint64_t>(ExactRequiredSnrDb(1.0, 1000.0, nan, 50.0)), expected);
    const ExactRequirement requirement = SolveExactRequirement(nan, 1000.0, 10.0, nan);
    EXPECT_EQ(BitCast<std::uint64_t>(requirement.q), expected);
    EXPECT_EQ(BitCast<std::uint64_t>(requirement.index), expected);
    EXPECT_EQ(BitCast<std::uint64_t>(requirement.snrDb), expected);
  }
  EXPECT_EQ(BitCast<std::uint64_t>(ExactDetectionPercent(kInf, kInf)), expected);
}

struct RequirementCase {
  double pfa;
  double bw;
  double rc;
  double pd;
  double snrDb;
};

void PrintTo(const RequirementCase& c, std::ostream* out) {
  *out << "pfa " << c.pfa << " bw " << c.bw << " rc " << c.rc << " pd " << c.pd;
}

class ExactRequirementTest : public testing::TestWithParam<RequirementCase> {};

TEST_P(ExactRequirementTest, SolvesTheExactTheory) {
  const RequirementCase& c = GetParam();
  const double snr = ExactRequiredSnrDb(c.pfa, c.bw, c.rc, c.pd);
  EXPECT_NEAR(snr, c.snrDb, kTailTolerance * std::fabs(c.snrDb));
  // And back: the exact p(D) at that Si/Ni is the one asked for. The way back passes through
  // pow(10, snr / 5), whose rounding grows by |snr| ln(10) / 5, about 10 near -20 dB.
  const double d = 2 * c.bw * c.rc * std::pow(10.0, snr / 5);
  EXPECT_NEAR(ExactDetectionPercent(ExactThreshold(c.pfa), d), c.pd, 8 * kTailTolerance * c.pd);
}

INSTANTIATE_TEST_SUITE_P(Table, ExactRequirementTest,
                         testing::Values(RequirementCase{10, 1000, 10, 50, -20.427789123363660712},
                                         RequirementCase{1, 1000, 10, 90, -15.932605735745493042}));

// Solving the requirement at once gives each function's own bits, NaN where each has NaN.
TEST(ExactRequirement, AtOnceIsEachFunctionsOwn) {
  const double cases[][4] = {
      {10, 1000, 10, 50},  {1e-6, 0.5, 3, 99.9},     {5e-324, 1000, 10, 1e-300},
      {30, 2, 1e-3, 30.5}, {49.5, 1e6, 1e3, 99.999}, {10, 1000, 10, 5},
      {10, 0, 10, 50},     {10, 1000, 10, 100},
  };
  for (const auto& c : cases) {
    const ExactRequirement exact = SolveExactRequirement(c[0], c[1], c[2], c[3]);
    const double q = ExactThreshold(c[0]);
    const double index = ExactRequiredIndex(c[0], c[3]);
    const double snr = ExactRequiredSnrDb(c[0], c[1], c[2], c[3]);
    EXPECT_TRUE(exact.q == q || (std::isnan(exact.q) && std::isnan(q))) << c[0];
    EXPECT_TRUE(exact.index == index || (std::isnan(exact.index) && std::isnan(index))) << c[0];
    EXPECT_TRUE(exact.snrDb == snr || (std::isnan(exact.snrDb) && std::isnan(snr))) << c[0];
  }
}

TEST(ExactRequirement, NaNWhereNoSignalAnswers) {
  const double cases[][4] = {
      {10, 1000, 10, 10},   {10, 1000, 10, 5},   {10, 0, 10, 50},      {10, 1000, 0, 50},
      {10, -1000, 10, 50},  {10, kInf, 10, 50},  {kNaN, 1000, 10, 50}, {10, kNaN, 10, 50},
      {10, 1000, 10, kNaN}, {10, 1000, 10, 100}, {0, 1000, 10, 50},    {10, 1000, kNaN, 50},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(std::isnan(ExactRequiredSnrDb(c[0], c[1], c[2], c[3])))
        << c[0] << " " << c[1] << " " << c[2] << " " << c[3];
  }
}

}  // namespace
}  // namespace kalvestro
