/*
 * Checks that FindRequirement brings together what the separate calls give, and that a target out
 * of reach leaves the point Skipped.
 */
#include "analysis/requirement.h"

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/exact_theory.h"
#include "analysis/partial_sums.h"
#include "arith/calc_state.h"
#include "arith/detection_index.h"
#include "arith/detection_percent.h"
#include "arith/threshold.h"

namespace kalvestro {
namespace {

TEST(RequirementTest, ThePointFoundIsTheWindowsAtTheRequiredSnr) {
  const Requirement found = FindRequirement(1, 90, 1000, 10);
  const SnrRequirement want = RequiredSnrDb(ThresholdFor(1), 1000, 10, 90);
  ASSERT_EQ(found.snr.outcome, CalcOutcome::Computed);
  EXPECT_EQ(found.snr.snrDb, want.snrDb);
  // What the window shows there, one call at a time.
  CalcState state;
  // Leaves the threshold in state.q, which DetectionPercent reads below together with state.d; so
  // the threshold search has to come first.
  SearchThreshold(1, state);
  const Calculation d = DetectionIndex(1000, 10, want.snrDb);
  ASSERT_EQ(d.outcome, CalcOutcome::Computed);
  state.d = d.value;
  const Calculation p = DetectionPercent(state);
  ASSERT_EQ(p.outcome, CalcOutcome::Computed);
  EXPECT_EQ(found.q, state.q);
  ASSERT_EQ(found.d.outcome, CalcOutcome::Computed);
  EXPECT_EQ(found.d.value, d.value);
  ASSERT_EQ(found.pRiv.outcome, CalcOutcome::Computed);
  // Exact equality holds although the two sides take different routes, a table lookup and a fresh
  // calculation, because the table gives the same bits.
  EXPECT_EQ(found.pRiv.value, p.value);
  // At least 90 rather than equal to it: the answer is a grid point, which as a rule lands a
  // little above the target.
  EXPECT_GE(found.pRiv.value, 90);
  EXPECT_EQ(found.snrDbExact, ExactRequiredSnrDb(1, 1000, 10, 90));
}

TEST(RequirementTest, NoRequirementLeavesThePointOut) {
  // q = 3.01 never reaches 100 % within d <= 40, and the exact theory never reaches it at all.
  const Requirement found = FindRequirement(0.1, 100, 1000, 10);
  EXPECT_EQ(found.snr.outcome, CalcOutcome::Skipped);
  EXPECT_EQ(found.d.outcome, CalcOutcome::Skipped);
  EXPECT_EQ(found.pRiv.outcome, CalcOutcome::Skipped);
  EXPECT_FALSE(std::isfinite(found.snrDbExact));
}

}  // namespace
}  // namespace kalvestro
