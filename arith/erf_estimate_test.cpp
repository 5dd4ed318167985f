#include "arith/erf_estimate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <vector>

namespace kalvestro {
namespace {

constexpr double kThresholdPi = 3.141592654;
constexpr double kDetectionPi = 3.14159;
constexpr double kStep = 0.0001;
constexpr double kBase = 2.718281828;

struct ErfCase {
  double upper;
  double piValue;
  double expected;
};

void PrintTo(const ErfCase& c, std::ostream* os) {
  *os << std::setprecision(17) << "upper " << c.upper << ", pi " << c.piValue << " -> "
      << c.expected;
}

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

// The estimate as first written: a term for every abscissa up to the bound, however far.
double PlainErfEstimate(double upper, double piValue) {
  double sum = 0;
  double i = 0;
  while (i <= upper) {
    const double term = std::pow(kBase, -std::pow(i, 2));
    sum = sum + term * kStep;
    i = i + kStep;
  }
  return (2 / std::sqrt(piValue)) * sum;
}

// The accumulated abscissae around the first one whose term no longer changes the plain sum.
std::vector<double> AbscissaeAroundTheLastChange() {
  std::vector<double> abscissae;
  double sum = 0;
  double i = 0;
  for (bool counted = true; counted; i = i + kStep) {
    const double next = sum + std::pow(kBase, -std::pow(i, 2)) * kStep;
    counted = next != sum;
    sum = next;
    abscissae.push_back(i);
  }
  for (int k = 0; k < 3; ++k, i = i + kStep) {
    abscissae.push_back(i);
  }
  return {abscissae.end() - 7, abscissae.end()};
}

void ExpectSameAsPlain(double upper, double piValue) {
  EXPECT_EQ(ErfEstimate(upper, piValue), PlainErfEstimate(upper, piValue))
      << std::setprecision(17) << "upper " << upper << ", pi " << piValue;
}

TEST(ErfEstimateStop, AgreesWithThePlainSumForBoundsUpToTen) {
  for (int k = 0; k <= 500; ++k) {
    ExpectSameAsPlain(k / 50.0, kThresholdPi);
  }
  ExpectSameAsPlain(1000, kDetectionPi);
}

TEST(ErfEstimateStop, AgreesWithThePlainSumWhereTheTermsStopCounting) {
  const std::vector<double> around = AbscissaeAroundTheLastChange();
  // Where the terms fall below half a unit in the last place of a sum near 0.886.
  ASSERT_GT(around.front(), 5.0);
  ASSERT_LT(around.back(), 6.0);
  for (const double abscissa : around) {
    for (const double piValue : {kThresholdPi, kDetectionPi}) {
      ExpectSameAsPlain(std::nextafter(abscissa, 0.0), piValue);
      ExpectSameAsPlain(abscissa, piValue);
    }
  }
}

// The sum no longer changes past about 5.3, so every larger bound returns at once with its value.
TEST(ErfEstimateStop, HugeBoundsGiveTheSettledSum) {
  const double settled = PlainErfEstimate(10, kThresholdPi);
  for (const double upper :
       {1e12, 1e300, std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(ErfEstimate(upper, kThresholdPi), settled) << upper;
  }
}

TEST(ErfEstimateStop, ANaNBoundTakesNoTerm) {
  EXPECT_EQ(ErfEstimate(std::numeric_limits<double>::quiet_NaN(), kThresholdPi), 0.0);
}

}  // namespace
}  // namespace kalvestro
