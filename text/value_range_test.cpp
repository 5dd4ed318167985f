/*
 * Tests ExpandRange through its public interface: one table of ranges with their expected points,
 * one of refused ranges with their faults, and single tests for a long range, huge exponents and
 * the point limit. Points are compared with exact equality, because the function promises the
 * nearest double and not merely a close one.
 */
#include "text/value_range.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace kalvestro {
namespace {

constexpr std::size_t kMaxPoints = 1'000'000;

struct RangeCase {
  const char* name;
  const char *from, *to, *step;
  std::vector<double> points;  // each the double nearest its decimal, as the compiler reads it
};

void PrintTo(const RangeCase& c, std::ostream* os) {
  *os << c.name;
}

class ExpandRangeTest : public testing::TestWithParam<RangeCase> {};

TEST_P(ExpandRangeTest, GivesTheDecimalPointsAsTyped) {
  const RangeCase& c = GetParam();
  const ValueRange got = ExpandRange(c.from, c.to, c.step, kMaxPoints);
  ASSERT_EQ(got.fault, RangeFault::None);
  // Must stop the test on a mismatch, since the loop below indexes both vectors by the expected
  // size.
  ASSERT_EQ(got.points.size(), c.points.size());
  for (std::size_t k = 0; k < c.points.size(); ++k) {
    EXPECT_EQ(got.points[k], c.points[k]) << k;
    // EXPECT_EQ takes -0 and 0 as equal, so the sign of a zero needs its own check.
    EXPECT_FALSE(std::signbit(got.points[k]) && got.points[k] == 0) << "a -0 at " << k;
  }
}

// Each row's name becomes part of its test's name, so it must be unique in the table and made of
// letters and digits. In DifferentPlaces the common exponent is -2: 1.5, 4 and 1.25 become 150,
// 400 and 125, and (400 - 150) / 125 = 2 steps give three points.
INSTANTIATE_TEST_SUITE_P(
    Ranges, ExpandRangeTest,
    testing::Values(
        // In binary 0.3 / 0.1 falls short of 3 and 3 * 0.1 is not 0.3.
        RangeCase{"TenthsReachTo", "0", "0.3", "0.1", {0, 0.1, 0.2, 0.3}},
        RangeCase{"ZeroIsZero", "-0.3", "0.3", "0.1", {-0.3, -0.2, -0.1, 0, 0.1, 0.2, 0.3}},
        RangeCase{"NoPointPassesTo", "0", "1", "0.3", {0, 0.3, 0.6, 0.9}},
        RangeCase{"OnePoint", "-20", "-20", "1", {-20}},
        RangeCase{"FineStepCountsEveryPoint",
                  "-128.82608",
                  "-128.82606",
                  "0.00001",
                  {-128.82608, -128.82607, -128.82606}},
        RangeCase{"Exponents", "1e-3", "3E-3", "+1e-3", {0.001, 0.002, 0.003}},
        RangeCase{"DifferentPlaces", "1.5", "4", "1.25", {1.5, 2.75, 4}},
        RangeCase{"NegativeZeroFrom", "-0", "1", "1", {0, 1}},
        RangeCase{"LeadingPoint", ".5", "1.", ".25", {0.5, 0.75, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExpandRangeTest, MinusFortyToZeroByTenthsIsEveryTenth) {
  const ValueRange got = ExpandRange("-40", "0", "0.1", kMaxPoints);
  ASSERT_EQ(got.points.size(), 401U);
  for (int k = 0; k <= 400; ++k) {
    // The decimal -40 + k / 10, written out and read by the C library.
    const int tenths = 400 - k;
    char text[16];
    // The sign is written apart from the whole part, which is 0 for the last tenths and would lose
    // it: tenths = 5 gives "-0.5", while tenths = 0 gives "0.0" without a sign.
    std::snprintf(text, sizeof text, "%s%d.%d", tenths > 0 ? "-" : "", tenths / 10, tenths % 10);
    EXPECT_EQ(got.points[static_cast<std::size_t>(k)], std::strtod(text, nullptr)) << text;
  }
  // -40 + 82 / 10, checked against a literal as well, so that this point does not rest on the text
  // built above.
  EXPECT_EQ(got.points[82], -31.8);
}

struct FaultCase {
  const char *from, *to, *step;
  RangeFault fault;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
  *os << c.from << ':' << c.to << ':' << c.step;
}

class RangeFaultTest : public testing::TestWithParam<FaultCase> {};

TEST_P(RangeFaultTest, Refuses) {
  const FaultCase& c = GetParam();
  EXPECT_EQ(ExpandRange(c.from, c.to, c.step, kMaxPoints).fault, c.fault);
}

// 0:1000000:1 has 1,000,001 points, one over the limit. 1e300:2e300:1 fails on digits because the
// step's exponent 0 is the common one, and 1e300 written with it needs 301 digits. The last row's
// FROM has 37 significant digits, one more than kRangeDigits.
INSTANTIATE_TEST_SUITE_P(
    Faults, RangeFaultTest,
    testing::Values(FaultCase{"0", "1", "0", RangeFault::StepNotPositive},
                    FaultCase{"0", "1", "-0.1", RangeFault::StepNotPositive},
                    FaultCase{"1", "0.999", "1", RangeFault::ToBelowFrom},
                    FaultCase{"0", "1000000", "1", RangeFault::TooManyPoints},
                    FaultCase{"0", "1e300", "1e-300", RangeFault::TooManyDigits},
                    FaultCase{"1e300", "2e300", "1", RangeFault::TooManyDigits},
                    FaultCase{"0.1234567890123456789012345678901234567", "1", "1",
                              RangeFault::TooManyDigits}));

// 1e9, written with more zeros than any exponent of a double reaches.
TEST(ExpandRangeTest, AnExponentBeyondAnyDoubleIsTooLarge) {
  // The exponent is judged as written, before the places after the point are counted in: 100060 is
  // over kLargestRangeExponent, though with the 1 at place 100051 the value is modest.
  const std::string manyZeros = "0." + std::string(100'050, '0') + "1e100060";
  EXPECT_EQ(ExpandRange(manyZeros, "2e9", "1", kMaxPoints).fault, RangeFault::ExponentTooLarge);
}

// Zero is zero whatever its exponent, as a lone number reads it.
TEST(ExpandRangeTest, AZeroWithAHugeExponentIsZero) {
  // This exponent would not fit an int; a zero mantissa returns before the exponent is read.
  const ValueRange range = ExpandRange("0e999999999999", "1", "1", kMaxPoints);
  EXPECT_EQ(range.fault, RangeFault::None);
  EXPECT_EQ(range.points, (std::vector<double>{0, 1}));
  EXPECT_EQ(ExpandRange("-0e-999999999999", "0", "1", kMaxPoints).points, std::vector<double>{0});
}

TEST(ExpandRangeTest, TheLimitItselfPasses) {
  // The limit counts points, which are one more than the steps: 1 to 1000000 is 999,999 steps and
  // passes, 0 to 1000000 is 1,000,000 steps and does not.
  EXPECT_EQ(ExpandRange("1", "1000000", "1", kMaxPoints).points.size(), kMaxPoints);
  EXPECT_EQ(ExpandRange("0", "1000000", "1", kMaxPoints).fault, RangeFault::TooManyPoints);
}

}  // namespace
}  // namespace kalvestro
