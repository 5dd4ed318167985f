/*
 * Runs CountRange over a table of accepted and refused ranges, and ExpandRange over one long
 * decimal range. Counts are compared only where the fault is None, since the count has no meaning
 * otherwise. Points are compared with exact equality, so stepping by repeated addition instead of
 * multiplying would fail.
 */
#include "analysis/value_range.h"

#include <gtest/gtest.h>

#include <limits>

namespace kalvestro {
namespace {

// The limit itself is allowed: 0 to 999'999 by 1 floors to 999'999 steps, which is below it, and
// gives exactly 1'000'000 points.
constexpr std::size_t kMaxPoints = 1'000'000;

struct CountCase {
  double from, to, step;
  RangeFault fault;
  std::size_t count;
};

class CountRangeTest : public testing::TestWithParam<CountCase> {};

TEST_P(CountRangeTest, CountsOrRefuses) {
  const CountCase& c = GetParam();
  const RangeCount got = CountRange(c.from, c.to, c.step, kMaxPoints);
  EXPECT_EQ(got.fault, c.fault);
  if (c.fault == RangeFault::None) {
    EXPECT_EQ(got.count, c.count);
  }
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// From -1e308 to 1e308 the difference overflows to infinity, which the negated comparison in
// CountRange still refuses; a NaN step fails step > 0 in the same way.
INSTANTIATE_TEST_SUITE_P(
    Ranges, CountRangeTest,
    testing::Values(CountCase{-30, -10, 1, RangeFault::None, 21},
                    CountCase{-30, -10, 0.1, RangeFault::None, 201},
                    // 0.3 / 0.1 falls just short of 3 in doubles; the slack still counts 0.3.
                    CountCase{0, 0.3, 0.1, RangeFault::None, 4},
                    CountCase{0, 0.95, 0.1, RangeFault::None, 10},
                    CountCase{5, 5, 1, RangeFault::None, 1},
                    CountCase{0, 1, 7, RangeFault::None, 1},
                    CountCase{0, 999'999, 1, RangeFault::None, kMaxPoints},
                    CountCase{0, 1'000'000, 1, RangeFault::TooManyPoints, 0},
                    CountCase{-1e308, 1e308, 1e-300, RangeFault::TooManyPoints, 0},
                    CountCase{0, 1, 0, RangeFault::StepNotPositive, 0},
                    CountCase{0, 1, -0.5, RangeFault::StepNotPositive, 0},
                    CountCase{0, 1, kNaN, RangeFault::StepNotPositive, 0},
                    CountCase{-10, -30, 1, RangeFault::ToBelowFrom, 0}));

TEST(ExpandRangeTest, AddsMultiplesOfTheStepToTheStart) {
  const std::vector<double> points = ExpandRange(-30, 0.1, 201);
  ASSERT_EQ(points.size(), 201u);
  EXPECT_EQ(points[0], -30.0);
  EXPECT_EQ(points[1], -30.0 + 0.1);
  EXPECT_EQ(points[3], -29.7);  // -30 + 0.1 + 0.1 + 0.1 would drift to -29.699999999999996
  // 200 * 0.1 rounds to exactly 20, so the last point lands on TO.
  EXPECT_EQ(points[200], -10.0);
}

}  // namespace
}  // namespace kalvestro
