// The rows of the detection, sweep and required commands, read as data: their order, their blocks,
// their values against the window's one-point functions, and the reasons for their blanks.

#include "analysis/point_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "analysis/exact_theory.h"
#include "analysis/requirement.h"
#include "arith/calc_state.h"
#include "arith/detection_index.h"
#include "arith/detection_percent.h"
#include "arith/threshold.h"

namespace kalvestro {
namespace {

// The window's q and p(Riv.) after a search for pfa and a detection index d.
CalcState WindowAt(double pfa, double d) {
  // The search's outcome is dropped, so a p(FA) it refuses would leave q as the state began. The
  // values passed here, from 0.1 to 49.5, are all accepted.
  CalcState state;
  SearchThreshold(pfa, state);
  state.d = d;
  return state;
}

// The reference for one point: it runs its own threshold search each time and shares nothing with
// the blocks that SweepRows fills.
Calculation WindowPRiv(double pfa, double d) {
  CalcState state = WindowAt(pfa, d);
  return DetectionPercent(state);
}

// Gathers the blocks into one vector in the order they arrive. The count behind blocks is added
// to, not reset, so the caller must start it at 0.
std::vector<SweepRow> AllSweepRows(const PointGrid& points,
                                   SweepProbabilities probabilities = SweepProbabilities::Computed,
                                   std::size_t* blocks = nullptr) {
  std::vector<SweepRow> rows;
  SweepRows(
      points,
      [&](std::span<const SweepRow> block) {
        // An empty input list makes no call at all, and Detect reads the first row of its block,
        // so a block must hold at least one row.
        EXPECT_FALSE(block.empty());
        // The rows are copied inside the callback because SweepRows refills the same vector for
        // the next block; a span kept for later would show other rows.
        rows.insert(rows.end(), block.begin(), block.end());
        if (blocks != nullptr) {
          ++*blocks;
        }
      },
      probabilities);
  return rows;
}

// Copies at once for the same reason: RequiredRows clears its vector as soon as the callback
// returns.
std::vector<RequiredRow> AllRequiredRows(const PointGrid& points) {
  std::vector<RequiredRow> rows;
  RequiredRows(points, [&](std::span<const RequiredRow> block) {
    rows.insert(rows.end(), block.begin(), block.end());
  });
  return rows;
}

TEST(SweepRowsTest, OneRowPerPfaBwRcAndSnrTheLastFastestEachAsTheWindowComputesIt) {
  PointGrid points;
  points.pfas = {10, 1};
  points.bws = {1000, 100};
  points.rcs = {10, 1};
  points.snrDb = {-20, -15, -10};
  const std::vector<SweepRow> rows = AllSweepRows(points);
  // 2 p(FA) x 2 BW x 2 RC x 3 Si/Ni.
  ASSERT_EQ(rows.size(), 24U);
  std::size_t r = 0;
  for (double pfa : points.pfas) {
    for (double bw : points.bws) {
      for (double rc : points.rcs) {
        for (double snr : points.snrDb) {
          // The loops nest in the order the rows are promised, and the values of each input
          // differ, so a swapped order shows up as a wrong input column.
          const SweepRow& row = rows[r++];
          EXPECT_EQ(row.pfa, pfa);
          EXPECT_EQ(row.bw, bw);
          EXPECT_EQ(row.rc, rc);
          EXPECT_EQ(row.snrDb, snr);
          const Calculation d = DetectionIndex(bw, rc, snr);
          ASSERT_EQ(row.d.outcome, CalcOutcome::Computed);
          EXPECT_EQ(row.d.value, d.value);
          CalcState window = WindowAt(pfa, d.value);
          EXPECT_EQ(row.q, window.q);
          const Calculation pRiv = DetectionPercent(window);
          EXPECT_EQ(row.pRiv.outcome, pRiv.outcome) << pfa << " " << snr;
          // One of the d here is past the window's limit of 40: BW 1000 Hz, RC 10 s and -10 dB
          // give 2 * 1000 * 10 * 10^-2 = 200. Its p(Riv.) is refused, so only the outcomes are
          // compared.
          if (pRiv.outcome == CalcOutcome::Computed) {
            EXPECT_EQ(row.pRiv.value, pRiv.value);
          }
          EXPECT_EQ(row.qExact, ExactThreshold(pfa));
          // The exact p(D) goes with the exact threshold, not with the window's q, and is expected
          // even where p(Riv.) is refused.
          EXPECT_EQ(row.pExact, ExactDetectionPercent(ExactThreshold(pfa), d.value));
        }
      }
    }
  }
}

// The cited point: p(FA) 10 %, BW 1000 Hz, RC 10 s, -20 dB.
TEST(SweepRowsTest, TheCitedPoint) {
  PointGrid points;
  points.pfas = {10};
  points.bws = {1000};
  points.rcs = {10};
  points.snrDb = {-20};
  const std::vector<SweepRow> rows = AllSweepRows(points);
  ASSERT_EQ(rows.size(), 1U);
  // The search steps q by repeated addition of 0.01, which leaves it a few units in the last place
  // above 1.29. The tail there, about 9.85 %, is the first below 10 %.
  EXPECT_EQ(rows[0].q, 1.290000000000001);
  EXPECT_EQ(rows[0].d.value, 2.0000000000000004);
  EXPECT_EQ(rows[0].pRiv.value, 54.946507444068125);
}

TEST(SweepRowsTest, ByIndexOneRowPerPfaAndDWithoutBwRcOrSnr) {
  PointGrid points;
  points.pfas = {0.1, 49.5};
  points.ds = {0, 12.5, 40, 41};
  const std::vector<SweepRow> rows = AllSweepRows(points);
  ASSERT_EQ(rows.size(), 8U);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const SweepRow& row = rows[r];
    // Four d to each p(FA): row 5 is p(FA) 49.5 % (5 / 4 = 1) with d 12.5 (5 % 4 = 1).
    EXPECT_EQ(row.pfa, points.pfas[r / 4]);
    EXPECT_EQ(row.d.value, points.ds[r % 4]);
    EXPECT_TRUE(std::isnan(row.bw) && std::isnan(row.rc) && std::isnan(row.snrDb));
    const Calculation pRiv = WindowPRiv(row.pfa, row.d.value);
    EXPECT_EQ(row.pRiv.outcome, pRiv.outcome);
  }
  // Past 40 the window gives no p(Riv.); the exact theory still does.
  EXPECT_EQ(rows[3].pRiv.outcome, CalcOutcome::Skipped);
  EXPECT_FALSE(std::isnan(rows[3].pExact));
}

TEST(SweepRowsTest, ComeInBoundedBlocksThatMakeTheSameRows) {
  PointGrid points;
  points.pfas = {1};
  // 40,001 indices from 0 to 40, none past the window's limit, so p(Riv.) has a value in every row
  // compared below.
  for (int i = 0; i <= 40'000; ++i) {
    points.ds.push_back(i / 1000.0);
  }
  std::size_t blocks = 0;
  const std::vector<SweepRow> rows = AllSweepRows(points, SweepProbabilities::Computed, &blocks);
  ASSERT_EQ(rows.size(), points.ds.size());
  // Blocks of 16384 rows make three here: 16384, 16384 and 7233. Only more than one is asked for,
  // so the block size may change as long as it stays below 40,001.
  EXPECT_GT(blocks, 1U);
  // Each comparison repeats a whole search, so only every 997th row is checked. The samples fall
  // in all three blocks, where a wrong offset into the indices would show.
  for (std::size_t r = 0; r < rows.size(); r += 997) {
    EXPECT_EQ(rows[r].d.value, points.ds[r]);
    EXPECT_EQ(rows[r].pRiv.value, WindowPRiv(1, points.ds[r]).value) << r;
  }
}

TEST(SweepRowsTest, LeftProbabilitiesAreSkippedAndNaN) {
  PointGrid points;
  points.pfas = {10};
  points.ds = {2};
  const std::vector<SweepRow> rows = AllSweepRows(points, SweepProbabilities::Left);
  ASSERT_EQ(rows.size(), 1U);
  EXPECT_EQ(rows[0].pRiv.outcome, CalcOutcome::Skipped);
  EXPECT_TRUE(std::isnan(rows[0].pExact));
  // The threshold is found before the probabilities are considered, so leaving them out does not
  // blank it.
  EXPECT_EQ(rows[0].q, 1.290000000000001);
}

// The README's order: p(FA), then p(Riv.) wanted, then BW, then RC fastest.
TEST(RequiredRowsTest, OneRowPerPfaPdBwAndRcTheLastFastest) {
  PointGrid points;
  points.pfas = {10, 1};
  points.pds = {50, 90};
  points.bws = {1000, 100};
  points.rcs = {10, 1};
  const std::vector<RequiredRow> rows = AllRequiredRows(points);
  ASSERT_EQ(rows.size(), 16U);
  std::size_t r = 0;
  for (double pfa : points.pfas) {
    for (double pd : points.pds) {
      for (double bw : points.bws) {
        for (double rc : points.rcs) {
          const Requirement& found = rows[r++].found;
          EXPECT_EQ(found.pfa, pfa);
          EXPECT_EQ(found.pd, pd);
          EXPECT_EQ(found.bw, bw) << r;
          EXPECT_EQ(found.rc, rc) << r;
          // RequiredRows shares one prepared Si/Ni grid per BW and RC among all p(FA) and p(Riv.);
          // the requirement found alone must give the same Si/Ni.
          const Requirement alone = FindRequirement(pfa, pd, bw, rc);
          EXPECT_EQ(found.snr.snrDb, alone.snr.snrDb);
        }
      }
    }
  }
  // The cited point: p(FA) 1 %, 90 %, BW 1000 Hz, RC 10 s needs -15.92 dB.
  EXPECT_EQ(rows[12 + 0].found.pd, 90);
  // Row 12 follows the 8 rows of p(FA) 10 % and the 4 of 50 % at p(FA) 1 %, so it is the first BW
  // and RC at 90 %.
  EXPECT_EQ(rows[12].found.snr.snrDb, -15.92);
}

// One requirement and the reasons expected for it. The window and the exact theory are judged
// apart, so one may have an answer where the other is blank.
struct ReasonCase {
  const char* name;
  double pfa, pd, bw, rc;
  RequiredReason window;
  RequiredReason exact;
  bool snrBlank;
};

// GoogleTest finds this through the argument's namespace and prints the case's name in place of
// its raw bytes.
void PrintTo(const ReasonCase& c, std::ostream* os) {
  *os << c.name;
}

class RequiredReasonTest : public testing::TestWithParam<ReasonCase> {};

TEST_P(RequiredReasonTest, SaysWhyAValueIsBlank) {
  const ReasonCase& c = GetParam();
  PointGrid points;
  points.pfas = {c.pfa};
  points.pds = {c.pd};
  points.bws = {c.bw};
  points.rcs = {c.rc};
  const std::vector<RequiredRow> rows = AllRequiredRows(points);
  ASSERT_EQ(rows.size(), 1U);
  EXPECT_EQ(rows[0].window, c.window);
  EXPECT_EQ(rows[0].exact, c.exact);
  EXPECT_EQ(rows[0].found.snr.outcome != CalcOutcome::Computed, c.snrBlank);
  if (c.window == RequiredReason::AnyGridSnr) {
    // The grid's lowest Si/Ni is no answer: every value at it is left out.
    EXPECT_EQ(rows[0].found.d.outcome, CalcOutcome::Skipped);
    EXPECT_EQ(rows[0].found.pRiv.outcome, CalcOutcome::Skipped);
  }
  // The exact Si/Ni is NaN exactly when a reason is given, whatever the window's answer is.
  EXPECT_EQ(std::isnan(rows[0].found.snrDbExact), c.exact != RequiredReason::None);
}

// One requirement made a row alone, as the Python module and the page may: the same row.
TEST(RequiredRowsTest, ARowOfOneRequirementIsTheRowOfItsGrid) {
  // With d = 20 already at the grid's lowest Si/Ni, the answer is blanked by RequiredRowOf itself,
  // not by RequiredRows; the second requirement keeps its answer.
  const RequiredRow alone = RequiredRowOf(FindRequirement(1, 50, 1e60, 10));
  EXPECT_EQ(alone.window, RequiredReason::AnyGridSnr);
  EXPECT_EQ(alone.found.snr.outcome, CalcOutcome::Skipped);
  const RequiredRow cited = RequiredRowOf(FindRequirement(1, 90, 1000, 10));
  EXPECT_EQ(cited.window, RequiredReason::None);
  EXPECT_EQ(cited.found.snr.snrDb, -15.92);
}

using R = RequiredReason;
// The names become test name suffixes, so they must be unique and hold only letters, digits and
// underscores. In OnlyPast100 the window's p(Riv.) at d = 40 is about 100.003 %, which passes the
// 100 % wanted, while the exact p(D) never gets there.
INSTANTIATE_TEST_SUITE_P(
    Reasons, RequiredReasonTest,
    testing::Values(
        // The window's p(Riv.) at d = 0 is 9.85 % at p(FA) 10 %.
        ReasonCase{"NoSignalNeeded", 10, 5, 1000, 10, R::NoSignalNeeded, R::NoSignalNeeded, true},
        // At q 3.01 and d 40 p(Riv.) is about 99.95 %.
        ReasonCase{"NeedsLargerD", 0.1, 99.99, 1000, 10, R::NeedsLargerD, R::None, true},
        // d = 2 * 1e60 * 10 * 10^-60 = 20 already at -300 dB.
        ReasonCase{"AnyGridSnr", 1, 50, 1e60, 10, R::AnyGridSnr, R::None, true},
        // At 300 dB d is 2e-10.
        ReasonCase{"NotReachable", 1, 50, 1e-70, 1, R::NotReachable, R::None, true},
        ReasonCase{"OnlyPast100", 10, 100, 1000, 10, R::None, R::OnlyPast100, false},
        // The exact p(D) at d = 0 is p(FA) itself; the window's is 9.85 %.
        ReasonCase{"ExactNoSignalNeeded", 10, 10, 1000, 10, R::None, R::NoSignalNeeded, false},
        ReasonCase{"Reached", 1, 50, 1000, 10, R::None, R::None, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kalvestro
