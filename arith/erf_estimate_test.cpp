#include "arith/erf_estimate.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kalvestro {
namespace {

constexpr double kThresholdPi = 3.141592654;
constexpr double kDetectionPi = 3.14159;

struct ErfCase {
  double upper;
  double piValue;
  double expected;
};

class ErfEstimateTest : public testing::TestWithParam<ErfCase> {};

TEST_P(ErfEstimateTest, MatchesTheRectangleSumBitForBit) {
  const ErfCase& c = GetParam();
  EXPECT_EQ(ErfEstimate(c.upper, c.piValue), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Bounds, ErfEstimateTest,
                         testing::Values(
                             // A bound of 0 still takes the one term at t = 0.
                             ErfCase{0.0, kThresholdPi, 0.00011283791670218446},
                             ErfCase{0.0, kDetectionPi, 0.00011283796436463687},
                             // Below 0 no abscissa qualifies.
                             ErfCase{-0.5, kThresholdPi, 0.0}, ErfCase{-1e-300, kDetectionPi, 0.0},
                             // 9,122 and 21,214 terms; both lie above erf by the left-edge bias.
                             ErfCase{1.29 / std::sqrt(2.0), kThresholdPi, 0.80299704655476112},
                             ErfCase{3 / std::sqrt(2.0), kThresholdPi, 0.99735699465904071}));

TEST(ErfEstimatePi, TheShorterPiGivesTheLargerEstimate) {
  for (const double upper : {0.0, 0.5, 3 / std::sqrt(2.0)}) {
    EXPECT_GT(ErfEstimate(upper, kDetectionPi), ErfEstimate(upper, kThresholdPi)) << upper;
  }
}

TEST(ErfEstimateBias, LiesAboveTheTrueErf) {
  for (const double upper : {0.001, 0.1, 1.0, 2.0}) {
    EXPECT_GT(ErfEstimate(upper, kThresholdPi), std::erf(upper)) << upper;
  }
}

}  // namespace
}  // namespace kalvestro
