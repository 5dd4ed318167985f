/*
 * Checks the measurements against slow point-by-point recomputation, with pinned values and
 * 50-digit references as outside anchors. The oracles yield q and p(Riv.) one point at a time,
 * Kept picks the extremes in plain order, and the summaries must then match in value and in place.
 * Equality is exact there, so a search that screens, groups or reorders points has to end on the
 * very same double at the very same point. Kept remembers a flat index, which the tests over two
 * grids split again into a p(FA) or q and a d.
 */
#include "analysis/accuracy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "analysis/exact_theory.h"
#include "analysis/partial_sums.h"
#include "analysis/report_grids_for_tests.h"
#include "arith/calc_state.h"
#include "arith/detection_percent.h"
#include "arith/threshold.h"

namespace kalvestro {
namespace {

// The oracles: the window's one-point calculations.
double SearchedQ(double pfa) {
  CalcState state;
  // A refusal is recorded as a failure but does not stop the test: state.q is still returned, so
  // callers must pass a p(FA) that the search accepts.
  EXPECT_EQ(SearchThreshold(pfa, state), SearchOutcome::Searched) << pfa;
  return state.q;
}

// Each call builds its own state, so nothing one point leaves in it can reach the next.
Calculation WindowPercent(double q, double d) {
  CalcState state{q, d, 0};
  return DetectionPercent(state);
}

using testing_grids::IndexGrid;
using testing_grids::PfaGrid;

// Brute force: the first point of the largest size, or the first largest, or the first smallest.
struct Kept {
  // NaN means that nothing has been kept yet; until a number replaces it, at is 0 and points at
  // nothing.
  double value = std::nan("");
  std::size_t at = 0;
  void Size(double v, std::size_t i) {
    // The strict > leaves the first of equal sizes in place, and the sign is kept: offers of -2, 1
    // and 2 end with -2 at index 0. The isnan test on value lets the first number in, because a
    // comparison with NaN is false.
    if (!std::isnan(v) && (std::isnan(value) || std::fabs(v) > std::fabs(value))) {
      value = v;
      at = i;
    }
  }
  // Compares signed values, not sizes: after 1, an offer of -5 would replace it in Size but not
  // here.
  void Largest(double v, std::size_t i) {
    if (!std::isnan(v) && (std::isnan(value) || v > value)) {
      value = v;
      at = i;
    }
  }
  void Smallest(double v, std::size_t i) {
    if (!std::isnan(v) && (std::isnan(value) || v < value)) {
      value = v;
      at = i;
    }
  }
};

// Close to a value computed to 50 digits: the exact theory is a library's approximation of it, at
// an argument rounded to a double, which moves a tail far out by several ulps.
void ExpectNear50Digits(double value, double reference) {
  // The tolerance is relative, about 5.5e-13 at a reference of 54.94. A NaN value fails, since its
  // comparison is false.
  EXPECT_LE(std::fabs(value - reference), 1e-14 * std::fabs(reference))
      << value << " against " << reference;
}

// The first two cases share one q and so one tailOfQ, but not an exact q: q - exactQ is about
// -2.60 at p(FA) 0.000001 and -0.0015 at 0.13. The next case, 0.14, already gets a lower q.
TEST(ThresholdAccuracyTest, RowsAreTheSearchBesideTheTheoryComputedTo50Digits) {
  struct Case {
    double pfa, q, tailOfQ, exactQ;
  };
  // The exact values from a 50-digit computation of erfc and its inverse.
  const Case cases[] = {
      {0.000001, 3.00999999999998, 0.13062384487695546149, 5.6120012441747887394},
      {0.13, 3.00999999999998, 0.13062384487695546149, 3.0114537584997840119},
      {0.14, 2.9899999999999802, 0.13948872354923407497, 2.9888822673157904238},
      {10, 1.290000000000001, 9.8525329049747674648, 1.281551565544600467},
      {49.5, 0.02, 49.202168628309801881, 0.012533469508069263161},
  };
  std::vector<double> pfas;
  for (const Case& c : cases) {
    pfas.push_back(c.pfa);
  }
  const std::vector<ThresholdAccuracy> rows = MeasureThresholds(pfas);
  ASSERT_EQ(rows.size(), std::size(cases));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(cases[i].pfa);
    EXPECT_EQ(rows[i].pfa, cases[i].pfa);
    // q is compared exactly, trailing digits included: 3.00999999999998 is what the search yields,
    // and 3.01 would be a different double.
    EXPECT_EQ(rows[i].q, cases[i].q);
    ExpectNear50Digits(rows[i].tailOfQ, cases[i].tailOfQ);
    ExpectNear50Digits(rows[i].exactQ, cases[i].exactQ);
    // Exact equality is fair here, as both sides do one and the same operation on the same
    // doubles.
    EXPECT_EQ(rows[i].qError, rows[i].q - rows[i].exactQ);
    EXPECT_EQ(rows[i].tailRatio, rows[i].tailOfQ / rows[i].pfa);
  }
}

TEST(ThresholdAccuracyTest, RefusedPFaGiveNoQAndCountInNoSummary) {
  // The search refuses 0 and 49.6 and accepts 10, so one row is left, which must be the highest
  // and the lowest q at once.
  const double pfas[] = {0, 49.6, 10};
  const std::vector<ThresholdAccuracy> rows = MeasureThresholds(pfas);
  EXPECT_TRUE(std::isnan(rows[0].q));
  EXPECT_TRUE(std::isnan(rows[1].q));
  const ThresholdSummary summary = SummariseThresholds(rows);
  EXPECT_EQ(summary.highestQ.value, 1.290000000000001);
  EXPECT_EQ(summary.lowestQ.value, 1.290000000000001);
  EXPECT_EQ(summary.largestQError.pfa, 10);
  EXPECT_EQ(summary.largestTailRatio.pfa, 10);
  EXPECT_EQ(summary.largestPfaAtHighestQ, 10);
  // The only q left is itself the highest, so no row counts as below it and this extreme keeps its
  // initial NaN.
  EXPECT_TRUE(std::isnan(summary.largestQErrorBelowHighestQ.value));
}

// The summary of the whole p(FA) grid against the grid computed point by point, in either order.
TEST(ThresholdAccuracyTest, SummaryHoldsTheExtremesOfTheWholeGrid) {
  std::vector<double> grid = PfaGrid();
  // The two orders tell two tie rules apart: equal errors or ratios go to the first row given, so
  // they may move with the order, while equal q are settled by the size of p(FA) and must not.
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "descending" : "ascending");
    if (reversed) {
      std::reverse(grid.begin(), grid.end());
    }
    std::vector<double> q, tail, qError;
    Kept highest, lowest;
    for (std::size_t i = 0; i < grid.size(); ++i) {
      q.push_back(SearchedQ(grid[i]));
      tail.push_back(ExactTailPercent(q[i]));
      qError.push_back(q[i] - ExactThreshold(grid[i]));
      highest.Largest(q[i], i);
      lowest.Smallest(q[i], i);
    }
    // These need a second pass, because which rows lie below the highest q is known only after
    // every q has been seen.
    Kept largestError, errorBelow, largestRatio, smallestRatio;
    // The infinities are starting points that any p(FA) replaces. The three values restate the tie
    // rule by p(FA): the smallest one for the highest q, the largest one for the lowest q.
    double smallestAtHighest = INFINITY, largestAtHighest = -INFINITY, largestAtLowest = -INFINITY;
    for (std::size_t i = 0; i < grid.size(); ++i) {
      largestError.Size(qError[i], i);
      largestRatio.Largest(tail[i] / grid[i], i);
      smallestRatio.Smallest(tail[i] / grid[i], i);
      // Since highest holds the maximum, the else branch means equality with it. A NaN q would
      // land there too, but SearchedQ would already have failed the test.
      if (q[i] < highest.value) {
        errorBelow.Size(qError[i], i);
      } else {
        smallestAtHighest = std::min(smallestAtHighest, grid[i]);
        largestAtHighest = std::max(largestAtHighest, grid[i]);
      }
      if (q[i] == lowest.value) {
        largestAtLowest = std::max(largestAtLowest, grid[i]);
      }
    }

    const ThresholdSummary s = SummariseThresholds(MeasureThresholds(grid));
    // The oracle runs the same search, so a change in that search would move both sides alike; the
    // pinned numbers are there to catch it.
    EXPECT_EQ(s.highestQ.value, 3.00999999999998);
    EXPECT_EQ(s.highestQ.pfa, smallestAtHighest);
    EXPECT_EQ(s.highestQ.pfa, 0.000001);
    EXPECT_EQ(s.largestPfaAtHighestQ, largestAtHighest);
    EXPECT_EQ(s.largestPfaAtHighestQ, 0.13);
    EXPECT_EQ(s.highestQTail, ExactTailPercent(s.highestQ.value));
    EXPECT_EQ(s.lowestQ.value, 0.02);
    EXPECT_EQ(s.lowestQ.pfa, largestAtLowest);
    const auto expect = [&grid, &q](const Extreme& e, const Kept& k) {
      EXPECT_EQ(e.value, k.value);
      EXPECT_EQ(e.pfa, grid[k.at]);
      EXPECT_EQ(e.q, q[k.at]);
      // No d takes part in a threshold, so the field must stay NaN.
      EXPECT_TRUE(std::isnan(e.d));
    };
    expect(s.largestQError, largestError);
    expect(s.largestQErrorBelowHighestQ, errorBelow);
    expect(s.largestTailRatio, largestRatio);
    expect(s.smallestTailRatio, smallestRatio);
    // The README's findings.
    EXPECT_EQ(s.largestTailRatio.pfa, 0.000001);
    // The bound holds only because the rows at the highest q are set apart: p(FA) 0.000001 alone
    // has an error of about -2.60.
    EXPECT_LT(std::fabs(s.largestQErrorBelowHighestQ.value), 0.01);
  }
}

TEST(ThresholdAccuracyTest, DistinctThresholdsAreEachQOnceInTheirFirstOrder) {
  // 10.001 repeats the q of 10, 0.02 repeats that of 0.01, and 0 is refused and gives NaN. Three q
  // remain, in the order met and not sorted: 1.29, then 3.01, then 2.33.
  const double pfas[] = {10, 0.01, 10.001, 0.02, 1, 0};
  const std::vector<double> qs = DistinctThresholds(MeasureThresholds(pfas));
  EXPECT_EQ(qs, (std::vector<double>{1.290000000000001, 3.00999999999998, 2.3299999999999943}));
  std::vector<double> all;
  for (const ThresholdAccuracy& row : MeasureThresholds(PfaGrid())) {
    all.push_back(row.q);
  }
  // std::unique drops only neighbouring repeats, so the q are sorted first; the distance to the
  // end it returns is the number of distinct q. A NaN among them would break the ordering
  // std::sort relies on, so the grid must hold accepted p(FA) only.
  std::sort(all.begin(), all.end());
  EXPECT_EQ(DistinctThresholds(MeasureThresholds(PfaGrid())).size(),
            static_cast<std::size_t>(std::unique(all.begin(), all.end()) - all.begin()));
}

TEST(DetectionAccuracyTest, RowsAreTheWindowsPBesideTheExactAtTheSameQ) {
  const double q = SearchedQ(10);
  // 0 and 40 are the ends of the d grid, while 40.01 and -0.2 lie outside it. The one-point oracle
  // decides which of them have a value, so the test holds no copy of the limits.
  const double d[] = {0, 2.0000000000000004, 40, 40.01, -0.2};
  const std::vector<ProbabilityAccuracy> rows = MeasureAtQ(q, d);
  ASSERT_EQ(rows.size(), std::size(d));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(d[i]);
    const Calculation window = WindowPercent(q, d[i]);
    EXPECT_EQ(rows[i].d, d[i]);
    EXPECT_EQ(rows[i].pRiv.outcome, window.outcome);
    if (window.outcome == CalcOutcome::Computed) {
      EXPECT_EQ(rows[i].pRiv.value, window.value);
      EXPECT_EQ(rows[i].errorAtQ, window.value - ExactDetectionPercent(q, d[i]));
    } else {
      EXPECT_TRUE(std::isnan(rows[i].errorAtQ));
    }
  }
  // At this point the estimate stands about 0.0038 percentage points above the exact value.
  EXPECT_EQ(rows[1].pRiv.value, 54.946507444068125);
  // 50 erfc((q - sqrt(d)) / sqrt(2)) at q = 1.290000000000001, d = 2.0000000000000004, to 50
  // digits.
  ExpectNear50Digits(rows[1].pExactAtQ, 54.942690790933412497);
}

// At one q over d 0 to 40 by 0.01, against DetectionPercent point by point.
TEST(DetectionAccuracyTest, SummaryHoldsTheExtremesOfTheWholeGrid) {
  const std::vector<double> d = IndexGrid(100);
  for (double pfa : {10.0, 0.1}) {
    SCOPED_TRACE(pfa);
    const double q = SearchedQ(pfa);
    Kept error, largest;
    double smallestAbove100 = std::nan("");
    for (std::size_t i = 0; i < d.size(); ++i) {
      const double p = WindowPercent(q, d[i]).value;
      error.Size(p - ExactDetectionPercent(q, d[i]), i);
      largest.Largest(p, i);
      // d ascends here, so the first point above 100 is also the smallest one; SummariseAtQ itself
      // does not count on that order.
      if (p > 100 && std::isnan(smallestAbove100)) {
        smallestAbove100 = d[i];
      }
    }
    const DetectionSummary s = SummariseAtQ(q, d);
    EXPECT_EQ(s.largestErrorAtQ.value, error.value);
    EXPECT_EQ(s.largestErrorAtQ.d, d[error.at]);
    EXPECT_EQ(s.largestErrorAtQ.q, q);
    EXPECT_EQ(s.largestPRiv.value, largest.value);
    EXPECT_EQ(s.largestPRiv.d, d[largest.at]);
    if (std::isnan(smallestAbove100)) {
      EXPECT_TRUE(std::isnan(s.smallestDAbove100));
    } else {
      EXPECT_EQ(s.smallestDAbove100, smallestAbove100);
    }
  }
}

TEST(DetectionAccuracyTest, PassingAHundredIsFoundAtItsSmallestDInAnyOrder) {
  const double q = SearchedQ(10);
  // 40 comes first and is already above 100, so taking the first such d would answer 40. 28.25 and
  // 28.26 stand on either side of the crossing.
  const std::vector<double> d = {40, 28.26, 30, 28.25, 41};
  const DetectionSummary s = SummariseAtQ(q, d);
  EXPECT_GT(WindowPercent(q, 28.26).value, 100);
  EXPECT_LE(WindowPercent(q, 28.25).value, 100);
  EXPECT_EQ(s.smallestDAbove100, 28.26);
  EXPECT_EQ(s.largestPRiv.value, 100.00281811874936);
  EXPECT_EQ(s.largestPRiv.d, 40);
}

// Every distinct q of the p(FA) grid over d 0 to 40 by 0.01.
TEST(DetectionAccuracyTest, LargestErrorOverManyQIsTheLargestOfEveryPoint) {
  const std::vector<double> qs = DistinctThresholds(MeasureThresholds(PfaGrid()));
  const std::vector<double> d = IndexGrid(100);
  Kept error;
  // The loops nest as in LargestErrorAtQs, q outside and d inside, so a tie goes to the same point
  // on both sides.
  for (std::size_t k = 0; k < qs.size(); ++k) {
    for (std::size_t i = 0; i < d.size(); ++i) {
      const Calculation p = DetectionPercentAt(qs[k], d[i]);
      error.Size(p.value - ExactDetectionPercent(qs[k], d[i]), k * d.size() + i);
    }
  }
  const Extreme e = LargestErrorAtQs(qs, d);
  EXPECT_EQ(e.value, error.value);
  // Splits the flat index again: with the 4001 values of d, index 4003 is q number 1 and d number
  // 2, both counted from 0.
  EXPECT_EQ(e.q, qs[error.at / d.size()]);
  EXPECT_EQ(e.d, d[error.at % d.size()]);
  EXPECT_LT(std::fabs(e.value), 0.0057);
}

// Two points with one p(Riv.) whose exact theory ties, where std::erfc puts the second a few ulps
// higher: the first must be kept, as everywhere.
TEST(DetectionAccuracyTest, ATieInTheExactTheoryGoesToTheFirstPoint) {
  const double q = SearchedQ(10);
  const std::vector<double> d = {0.50000000000000167, 0.50000000000000178};
  // These three assertions establish the premise. If the C library at hand orders the two points
  // otherwise, the test stops here instead of passing without having tried the tie.
  ASSERT_EQ(WindowPercent(q, d[0]).value, WindowPercent(q, d[1]).value);
  ASSERT_EQ(ExactDetectionPercent(q, d[0]), ExactDetectionPercent(q, d[1]));
  ASSERT_LT(std::erfc((q - std::sqrt(d[0])) / std::sqrt(2.0)),
            std::erfc((q - std::sqrt(d[1])) / std::sqrt(2.0)));
  const double qs[] = {q};
  // Both callers of the screened search are tried, as the tie must be settled by the exact values
  // and the order given, not by the screened sizes.
  EXPECT_EQ(LargestErrorAtQs(qs, d).d, d[0]);
  EXPECT_EQ(SummariseAtQ(q, d).largestErrorAtQ.d, d[0]);
}

TEST(AskedAccuracyTest, RowsAreTheWindowsPForThePFaAskedBesideTheExactAtTheExactQ) {
  const double pfas[] = {0.01, 10};
  const double d[] = {10, 41};
  const std::vector<AskedAccuracy> rows = MeasureAsked(pfas, d);
  ASSERT_EQ(rows.size(), 4u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const AskedAccuracy& row = rows[i];
    // d varies fastest: i / 2 picks the p(FA) and i % 2 the d, so row 2 is p(FA) 10 with d = 10.
    EXPECT_EQ(row.pfa, pfas[i / 2]);
    EXPECT_EQ(row.d, d[i % 2]);
    EXPECT_EQ(row.q, SearchedQ(row.pfa));
    EXPECT_EQ(row.exactQ, ExactThreshold(row.pfa));
    EXPECT_EQ(row.pExact, ExactDetectionPercent(row.exactQ, row.d));
    const Calculation window = WindowPercent(row.q, row.d);
    ASSERT_EQ(row.pRiv.outcome, window.outcome);
    if (window.outcome == CalcOutcome::Computed) {
      EXPECT_EQ(row.pRiv.value, window.value);
      EXPECT_EQ(row.error, window.value - row.pExact);
    } else {
      EXPECT_TRUE(std::isnan(row.error));
    }
  }
  // At p(FA) 0.01 % and d = 10 the window says 56.05 % where the theory, to 50 digits, says 28.89.
  EXPECT_EQ(rows[0].pRiv.value, 56.05294474786115);
  ExpectNear50Digits(rows[0].pExact, 28.88529429861933353);
}

// Every p(FA) of the grid with d 0 to 40 by 0.1, point by point, in the grid's order and shuffled.
TEST(AskedAccuracyTest, SummaryHoldsTheExtremesOfTheWholeGrid) {
  std::vector<double> pfas = PfaGrid();
  const std::vector<double> d = IndexGrid(10);
  // The fixed seed repeats the same shuffle on each run with a given standard library. A shuffled
  // order matters because SummariseAsked visits the p(FA) grouped by ascending q, yet must still
  // give a tie to the first point in the caller's order.
  std::mt19937 shuffle(12);
  for (bool shuffled : {false, true}) {
    SCOPED_TRACE(shuffled ? "shuffled" : "ascending");
    if (shuffled) {
      std::shuffle(pfas.begin(), pfas.end(), shuffle);
    }
    // Rebuilt for each pass, so that q[p] stays paired with pfas[p] after the shuffle.
    std::vector<double> q;
    for (double pfa : pfas) {
      q.push_back(SearchedQ(pfa));
    }
    const double highest = *std::max_element(q.begin(), q.end());
    Kept all, below;
    for (std::size_t p = 0; p < pfas.size(); ++p) {
      // The exact side uses the exact threshold of each p(FA), not its q. Two p(FA) with one q
      // therefore differ in error, and a group member wrongly passed over by the summary would
      // show up here.
      const double exactQ = ExactThreshold(pfas[p]);
      for (std::size_t i = 0; i < d.size(); ++i) {
        const double error =
            DetectionPercentAt(q[p], d[i]).value - ExactDetectionPercent(exactQ, d[i]);
        all.Size(error, p * d.size() + i);
        // The highest q was found before the scan, so one pass can fill both extremes.
        if (q[p] < highest) {
          below.Size(error, p * d.size() + i);
        }
      }
    }
    const AskedSummary s = SummariseAsked(pfas, d);
    const auto expect = [&](const Extreme& e, const Kept& k) {
      EXPECT_EQ(e.value, k.value);
      EXPECT_EQ(e.pfa, pfas[k.at / d.size()]);
      EXPECT_EQ(e.q, q[k.at / d.size()]);
      EXPECT_EQ(e.d, d[k.at % d.size()]);
    };
    expect(s.largestError, all);
    expect(s.largestErrorBelowHighestQ, below);
  }
}

TEST(RequirementAccuracyTest, ErrorIsTheGridAnswerLessTheExactOne) {
  const RequirementAccuracy met = MeasureRequirement(1, 90, 1000, 10);
  EXPECT_EQ(met.found.snr.snrDb, -15.92);
  // snrDb has just been found equal to -15.92, so the literal stands for it and the subtraction
  // gives the same double.
  EXPECT_EQ(met.error, -15.92 - met.found.snrDbExact);
  // No signal is needed for a p(Riv.) below p(FA): neither answer, and no error.
  EXPECT_TRUE(std::isnan(MeasureRequirement(10, 5, 1000, 10).error));
}

}  // namespace
}  // namespace kalvestro
