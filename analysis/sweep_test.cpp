/*
 * Holds both forms of SweepDetectionPercent to the one-point DetectionPercent. For each threshold,
 * IndexValues builds a list of d; the vector form is compared with DetectionPercent on it, and the
 * form that fills the caller's arrays is compared with the vector form. Two tests at a single
 * threshold pin literal percents, their order and the empty input.
 */
#include "analysis/sweep.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <random>
#include <sstream>
#include <vector>

#include "arith/calc_state.h"
#include "arith/detection_percent.h"

namespace kalvestro {
namespace {

constexpr double kHighestD = 40.0;
constexpr double kInf = std::numeric_limits<double>::infinity();

// A d whose square root is q exactly, so that q - sqrt(d) is 0.
double IndexAtTheMean(double q) {
  // The rounded square can have a root slightly off q, so d moves by neighbouring doubles until
  // the root fits. For q = 1e300 the square overflows to infinity, and one step down gives the
  // largest finite double, whose root is below q.
  double d = q * q;
  while (std::sqrt(d) < q) {
    d = std::nextafter(d, kInf);
  }
  while (std::sqrt(d) > q) {
    d = std::nextafter(d, -kInf);
  }
  return d;
}

// An even grid from 0 to 40, both ends, random values with repeats, the edges of the range and
// what lies just outside it, and values no d should ever be.
std::vector<double> IndexValues(double q) {
  std::vector<double> d;
  for (int k = 0; k <= 1000; ++k) {
    // Multiplying first keeps the product a whole number, so k = 1000 gives exactly 40.
    d.push_back(k * kHighestD / 1000);
  }
  std::mt19937_64 random(20261222);
  std::uniform_real_distribution<double> uniform(0.0, kHighestD);
  for (int k = 0; k < 1000; ++k) {
    d.push_back(uniform(random));
  }
  // The grid fills indices 0 to 1000, so d[1001 + k] repeats random values and d[k * 50] the grid
  // values 0, 2, 4 up to 38.
  for (int k = 0; k < 20; ++k) {
    d.push_back(d[1001 + k]);
    d.push_back(d[k * 50]);
  }
  // No square root is negative: for such a q the second loop of IndexAtTheMean would creep towards
  // zero one double at a time. A NaN q fails this condition too.
  if (q >= 0) {
    d.push_back(IndexAtTheMean(q));
    d.push_back(std::nextafter(IndexAtTheMean(q), 0.0));
    d.push_back(std::nextafter(IndexAtTheMean(q), kInf));
  }
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const double edge : {0.0, -0.0, std::numeric_limits<double>::denorm_min(),
                            -std::numeric_limits<double>::denorm_min(), -1e-300, -0.2, kHighestD,
                            std::nextafter(kHighestD, 0.0), std::nextafter(kHighestD, kInf),
                            40.0000001, 1e300, nan, -nan, kInf, -kInf}) {
    d.push_back(edge);
  }
  return d;
}

// Seventeen significant digits tell any two finite doubles apart.
std::string Full(double x) {
  std::ostringstream out;
  out << std::setprecision(17) << x;
  return out.str();
}

class SweepEquivalence : public testing::TestWithParam<double> {};

TEST_P(SweepEquivalence, GivesWhatDetectionPercentGivesAtEveryPoint) {
  const double q = GetParam();
  const std::vector<double> d = IndexValues(q);
  const std::vector<Calculation> swept = SweepDetectionPercent(q, d);
  ASSERT_EQ(swept.size(), d.size());
  for (std::size_t i = 0; i < d.size(); ++i) {
    // DetectionPercent writes pRaw into the state it is given, so each point gets a fresh one.
    CalcState state{q, d[i], 0.0};
    const Calculation one = DetectionPercent(state);
    ASSERT_EQ(swept[i].outcome, one.outcome) << "q " << Full(q) << " d " << Full(d[i]);
    // Bits, so that a zero of the wrong sign would show too.
    ASSERT_EQ(std::bit_cast<std::uint64_t>(swept[i].value), std::bit_cast<std::uint64_t>(one.value))
        << "q " << Full(q) << " d " << Full(d[i]) << ": " << Full(swept[i].value) << " instead of "
        << Full(one.value);
  }
}

TEST_P(SweepEquivalence, GivesTheSameIntoTheCallersArrays) {
  const double q = GetParam();
  const std::vector<double> d = IndexValues(q);
  const std::vector<Calculation> swept = SweepDetectionPercent(q, d);
  // The fill values differ from what a skipped point must hold, 0.0 and Skipped, so one left
  // unwritten fails the comparison.
  std::vector<double> values(d.size(), -1.0);
  std::vector<CalcOutcome> outcomes(d.size(), CalcOutcome::Computed);
  SweepDetectionPercent(q, d, values, outcomes);
  for (std::size_t i = 0; i < d.size(); ++i) {
    ASSERT_EQ(outcomes[i], swept[i].outcome) << "q " << Full(q) << " d " << Full(d[i]);
    ASSERT_EQ(std::bit_cast<std::uint64_t>(values[i]), std::bit_cast<std::uint64_t>(swept[i].value))
        << "q " << Full(q) << " d " << Full(d[i]);
  }
}

// The window's thresholds for p(FA) 10, 1, 49.5 and any p(FA) below the last candidate's tail,
// then values no search gives.
INSTANTIATE_TEST_SUITE_P(Thresholds, SweepEquivalence,
                         testing::Values(1.2900000000000009, 2.3299999999999943, 0.02,
                                         3.0099999999999798, 0.0, 2.0, -0.5, 7.0, 1e300, kInf,
                                         -kInf, std::numeric_limits<double>::quiet_NaN()));

TEST(Sweep, KeepsTheInputOrderAndLength) {
  // Unsorted, with a skipped point in the middle that must keep its place. For d just above 2, q -
  // sqrt(d) is about -0.124, so the percent lies above 50.
  const std::vector<double> d = {40.0, 0.0, 2.0000000000000004, -0.2, 0.20000000000000004, 20.0};
  const std::vector<Calculation> swept = SweepDetectionPercent(1.2900000000000009, d);
  const std::vector<Calculation> expected = {
      {CalcOutcome::Computed, 100.00281811874936}, {CalcOutcome::Computed, 9.85013071306523},
      {CalcOutcome::Computed, 54.946507444068125}, {CalcOutcome::Skipped, 0.0},
      {CalcOutcome::Computed, 19.964165735669209}, {CalcOutcome::Computed, 99.929759759659063}};
  ASSERT_EQ(swept.size(), expected.size());
  for (std::size_t i = 0; i < swept.size(); ++i) {
    EXPECT_EQ(swept[i].outcome, expected[i].outcome) << i;
    EXPECT_EQ(swept[i].value, expected[i].value) << i;
  }
}

TEST(Sweep, AnEmptyInputGivesNoResults) {
  EXPECT_TRUE(SweepDetectionPercent(1.2900000000000009, {}).empty());
}

}  // namespace
}  // namespace kalvestro
