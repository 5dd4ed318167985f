#include "analysis/partial_sums.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "arith/calc_state.h"
#include "arith/detection_percent.h"
#include "arith/erf_estimate.h"
#include "arith/outcomes.h"
#include "arith/rectangle_sum.h"
#include "arith/threshold.h"

namespace kalvestro {
namespace {

// The fixture's own copies, so that the reference does not follow a change to the code's.
constexpr double kStep = 0.0001;
constexpr double kBase = 2.718281828;
constexpr double kSearchPi = 3.141592654;
constexpr double kDetectPi = 3.14159;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kRanOut = 3.0099999999999798;

std::string Full(double x) {
  std::ostringstream out;
  out << std::setprecision(17) << x;
  return out.str();
}

std::uint64_t Bits(double x) {
  return std::bit_cast<std::uint64_t>(x);
}

double Below(double x) {
  return std::nextafter(x, -kInf);
}

double Above(double x) {
  return std::nextafter(x, kInf);
}

// Every accumulated abscissa, the plain sum up to each, and the window's running sum, which only
// ever grows, extended through bounds at and next to each: the table must give both sums there.
TEST(PartialSumsTable, EveryAbscissaAndItsNeighboursGiveTheRunningSum) {
  const PartialSums& table = PartialSums::Get();
  RectangleSum running;
  double plain = 0;
  double abscissa = 0;
  std::size_t counted = 0;
  // Some abscissae past the one whose term no longer counts, to see the settled sum.
  for (int past = 0; past < 5; abscissa = abscissa + kStep) {
    const double before = plain;
    plain = plain + std::pow(kBase, -std::pow(abscissa, 2)) * kStep;
    if (plain == before) {
      ++past;
    } else {
      ++counted;
    }
    for (const auto& [bound, sum] :
         {std::pair{Below(abscissa), before}, {abscissa, plain}, {Above(abscissa), plain}}) {
      running.ExtendTo(bound);
      ASSERT_EQ(Bits(table.SumTo(bound)), Bits(running.Sum())) << Full(bound);
      ASSERT_EQ(Bits(table.SumTo(bound)), Bits(sum)) << Full(bound);
    }
  }
  // The terms stop counting past 5.3, near 53,000 abscissae.
  EXPECT_EQ(table.size(), counted);
  EXPECT_GT(abscissa, 5.3);
  EXPECT_LT(abscissa, 5.4);
}

// A guess of a bound's entry from upper * kStepsPerUnit, without an abscissa, is taken only where
// its fraction lies kGuessMargin and more from either end. The product only rises with the bound,
// so it is enough that the largest bound below each accumulated abscissa makes a fraction below the
// margin, and the abscissa itself one above the last fraction taken: then no bound outside its
// entry's span between two abscissae is ever guessed into it. Every entry of the table.
TEST(PartialSumsTable, AGuessWithinTheMarginsIsTheEntryOfItsBound) {
  const std::size_t entries = PartialSums::Get().size();
  double abscissa = 0;
  for (std::size_t k = 0; k + 1 < entries; ++k) {
    const double next = abscissa + kStep;
    const auto whole = static_cast<double>(k);
    // Exact differences: each product lies within a step of its whole number.
    if (k > 0) {
      ASSERT_LT(Below(abscissa) * PartialSums::kStepsPerUnit - whole, PartialSums::kGuessMargin)
          << k;
    }
    ASSERT_GT(next * PartialSums::kStepsPerUnit - whole, PartialSums::kLastFraction) << k;
    abscissa = next;
  }
  EXPECT_EQ(PartialSums::kStepsPerUnit, 10000.0);
  EXPECT_EQ(PartialSums::kGuessMargin, 1.0 / 1048576);
}

TEST(PartialSumsTable, BoundsWithoutATermAndBeyondTheLast) {
  const PartialSums& table = PartialSums::Get();
  for (const double upper :
       {-kInf, -1e300, -1.0, -kStep, -std::numeric_limits<double>::denorm_min(), kNaN, -kNaN}) {
    EXPECT_EQ(Bits(table.SumTo(upper)), Bits(0.0)) << Full(upper);
  }
  RectangleSum settled;
  settled.ExtendTo(kInf);
  for (const double upper : {6.0, 1e12, 1e300, std::numeric_limits<double>::max(), kInf}) {
    EXPECT_EQ(table.SumTo(upper), settled.Sum()) << Full(upper);
  }
  // -0 is not below 0: it takes the term at 0.
  EXPECT_EQ(table.SumTo(-0.0), kStep);
}

// The cited estimates, then fresh estimates at random bounds over the whole table and past it.
TEST(PartialSumsErf, GivesWhatErfEstimateGives) {
  const PartialSums& table = PartialSums::Get();
  EXPECT_EQ(table.Erf(0.0, kSearchPi), 0.00011283791670218446);
  EXPECT_EQ(table.Erf(0.0, kDetectPi), 0.00011283796436463687);
  EXPECT_EQ(table.Erf(1.29 / std::sqrt(2.0), kSearchPi), 0.80299704655476112);
  EXPECT_EQ(table.Erf(3 / std::sqrt(2.0), kSearchPi), 0.99735699465904071);
  std::mt19937_64 random(20261222);
  std::uniform_real_distribution<double> uniform(-0.5, 6.0);
  for (int k = 0; k < 200; ++k) {
    const double upper = uniform(random);
    for (const double piValue : {kSearchPi, kDetectPi}) {
      ASSERT_EQ(Bits(table.Erf(upper, piValue)), Bits(ErfEstimate(upper, piValue))) << Full(upper);
    }
  }
  for (const double upper : {kNaN, -kInf, kInf, 0.0, -0.0}) {
    EXPECT_EQ(Bits(table.Erf(upper, kDetectPi)), Bits(ErfEstimate(upper, kDetectPi)))
        << Full(upper);
  }
}

// One reader for a whole loop, over a table that starts empty: bounds that rise past each growth,
// fall back, take no term and pass the last one, each as a fresh estimate gives it.
TEST(PartialSumsReader, FollowsTheTableAsItGrows) {
  const PartialSums table;
  PartialSums::Reader reader(table);
  std::vector<double> bounds = {0.0, 0.0001, kNaN, 0.1, -1.0, 0.2047, 0.2049, 0.05, -0.0};
  for (double upper = 0.3; upper < 5.6; upper += 0.37) {
    bounds.insert(bounds.end(), {upper, Below(upper), upper / 2, -kInf});
  }
  bounds.insert(bounds.end(), {kInf, 1.0, 1e300, 0.0, kNaN, 5.5});
  for (const double upper : bounds) {
    ASSERT_EQ(Bits(reader.Erf(upper, kDetectPi)), Bits(ErfEstimate(upper, kDetectPi)))
        << Full(upper);
  }
}

double PlainTail(double q) {
  return ((1 - ErfEstimate(q / std::sqrt(2.0), kSearchPi)) * 100) / 2;
}

// The grid as the search walks it: 0, 0.01, ... by repeated addition, up to 3.
std::vector<double> GridPoints() {
  std::vector<double> points;
  for (double q = 0; q <= 3.0; q = q + 0.01) {
    points.push_back(q);
  }
  return points;
}

TEST(SearchTailPercent, IsTheTailTheSearchCompares) {
  for (const double q : GridPoints()) {
    ASSERT_EQ(Bits(SearchTailPercent(q)), Bits(PlainTail(q))) << Full(q);
  }
  // The cited tail at p(FA) 10 %'s threshold, and q off the grid.
  EXPECT_EQ(Full(SearchTailPercent(1.2900000000000009)).substr(0, 13), "9.85014767226");
  for (const double q : {-1.0, 0.005, 1.2345, 3.5, 7.0, 8.0, kInf, -kInf, kNaN}) {
    EXPECT_EQ(Bits(SearchTailPercent(q)), Bits(PlainTail(q))) << Full(q);
  }
}

// What the window stores for pfa, or NaN where it keeps its old q.
double WindowQ(double pfa) {
  CalcState state{kNaN, 0.0, 0.0};
  return SearchThreshold(pfa, state) == SearchOutcome::Searched ? state.q : kNaN;
}

void ExpectSameThreshold(double pfa) {
  const double expected = WindowQ(pfa);
  const double found = ThresholdFor(pfa);
  ASSERT_EQ(std::isnan(found), std::isnan(expected)) << "p(FA) " << Full(pfa);
  if (!std::isnan(expected)) {
    ASSERT_EQ(Bits(found), Bits(expected)) << "p(FA) " << Full(pfa);
  }
}

TEST(ThresholdFor, AgreesWithTheSearchOnADenseGridOfPfa) {
  for (int k = -100; k <= 5100; ++k) {
    ExpectSameThreshold(k / 100.0);
  }
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> exponent(-12.0, std::log10(50.0));
  for (int k = 0; k < 1000; ++k) {
    ExpectSameThreshold(std::pow(10.0, exponent(random)));
  }
}

TEST(ThresholdFor, EdgesOfTheAcceptedRange) {
  for (const double pfa : {0.0, -0.0, kNaN, -kNaN, kInf, -kInf, 49.5, Below(49.5), Above(49.5),
                           -1e-300, std::numeric_limits<double>::denorm_min(), -5.0, 1e-300,
                           0.13215026704796, 0.14, 0.135, 0.1}) {
    ExpectSameThreshold(pfa);
  }
  EXPECT_EQ(ThresholdFor(49.5), 0.02);
  EXPECT_TRUE(std::isnan(ThresholdFor(Above(49.5))));
  EXPECT_TRUE(std::isnan(ThresholdFor(0.0)));
  EXPECT_TRUE(std::isnan(ThresholdFor(kNaN)));
  EXPECT_EQ(ThresholdFor(-5.0), kRanOut);
  EXPECT_EQ(ThresholdFor(-kInf), kRanOut);
  EXPECT_EQ(ThresholdFor(10), 1.2900000000000009);
}

// At its own tail a grid point does not qualify yet, just above it it does: the tail, the doubles
// either side of it, and the round trip from q to its tail and back.
TEST(ThresholdFor, AtAndNextToEveryGridTail) {
  const std::vector<double> points = GridPoints();
  for (std::size_t i = 0; i < points.size(); ++i) {
    const double tail = PlainTail(points[i]);
    for (const double pfa : {Below(tail), tail, Above(tail)}) {
      ExpectSameThreshold(pfa);
    }
    if (tail <= 49.5) {
      const double next = i + 1 < points.size() ? points[i + 1] : kRanOut;
      EXPECT_EQ(ThresholdFor(SearchTailPercent(points[i])), next) << Full(points[i]);
      EXPECT_EQ(ThresholdFor(Above(SearchTailPercent(points[i]))), points[i]) << Full(points[i]);
    }
  }
}

TEST(SearchThresholds, OneThresholdPerPfaInOrder) {
  const std::vector<double> pfa = {10, 0, 1, kNaN, 49.6, -5, 49.5, 0.5};
  const std::vector<double> q = SearchThresholds(pfa);
  ASSERT_EQ(q.size(), pfa.size());
  for (std::size_t i = 0; i < pfa.size(); ++i) {
    EXPECT_EQ(Bits(q[i]), Bits(ThresholdFor(pfa[i]))) << i;
  }
  EXPECT_TRUE(SearchThresholds({}).empty());
}

// The worked points at p(FA) 10 %'s q, the ends of the range of d, q == sqrt(d), and what the
// detection probability refuses.
TEST(DetectionPercentAt, GivesWhatDetectionPercentGives) {
  const double q10 = 1.2900000000000009;
  EXPECT_EQ(DetectionPercentAt(q10, 2.0000000000000004).value, 54.946507444068125);
  EXPECT_EQ(DetectionPercentAt(q10, 40).value, 100.00281811874936);
  for (const double q : {q10, 0.0, 2.0, -0.5, kRanOut, 7.0, kInf, -kInf, kNaN}) {
    for (const double d : {0.0, -0.0, 1e-300, 0.2, 2.0000000000000004, 4.0, 20.0, 40.0, Below(40.0),
                           Above(40.0), -0.2, kNaN, kInf, -kInf}) {
      CalcState state{q, d, 0.0};
      const Calculation expected = DetectionPercent(state);
      const Calculation found = DetectionPercentAt(q, d);
      ASSERT_EQ(found.outcome, expected.outcome) << "q " << Full(q) << " d " << Full(d);
      ASSERT_EQ(Bits(found.value), Bits(expected.value)) << "q " << Full(q) << " d " << Full(d);
    }
  }
}

}  // namespace
}  // namespace kalvestro
