/*
 * Checks the batch results against the same quantities worked out one call at a time through
 * CalcState, comparing doubles for equality, not within a tolerance. The reference path runs the
 * threshold search, then the index, then the percentage, and both the grid test and the
 * requirement test use it. The remaining tests cover inputs that the threshold search refuses and
 * a requirement that cannot be met.
 */
#include "analysis/operating_points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/exact_theory.h"
#include "analysis/partial_sums.h"
#include "analysis/requirement.h"
#include "arith/calc_state.h"
#include "arith/detection_index.h"
#include "arith/detection_percent.h"
#include "arith/threshold.h"

namespace kalvestro {
namespace {

// What the window shows for one point, one call at a time.
struct WindowPoint {
  double q;
  Calculation d;
  Calculation p;
};

// The search leaves its threshold in state.q, which DetectionPercent reads together with state.d,
// so the search has to run first. p starts as Skipped and stays so when the index is not Computed.
WindowPoint ComputedOneByOne(double pfa, double bw, double rc, double snrDb) {
  CalcState state;
  SearchThreshold(pfa, state);
  WindowPoint point{state.q, DetectionIndex(bw, rc, snrDb), {CalcOutcome::Skipped, 0}};
  if (point.d.outcome == CalcOutcome::Computed) {
    state.d = point.d.value;
    point.p = DetectionPercent(state);
  }
  return point;
}

// The value is compared only for Computed results, since a Skipped one carries no result. A failed
// ASSERT_EQ leaves this helper only, and the calling test goes on.
void ExpectSame(Calculation got, Calculation want) {
  ASSERT_EQ(got.outcome, want.outcome);
  if (want.outcome == CalcOutcome::Computed) {
    EXPECT_EQ(got.value, want.value);
  }
}

TEST(OperatingPointsTest, EachPointIsWhatTheWindowComputes) {
  const std::vector<double> pfas = {10, 1, 0.1, 49.5};
  std::vector<double> snr;
  for (int k = -400; k <= -50; k += 7) {
    snr.push_back(k / 10.0);
  }
  struct Receiver {
    double bw, rc;
  };
  // Typical, skipped by a zero, negative d, and d beyond 40 for most of the range.
  for (const Receiver r : {Receiver{1000, 10}, Receiver{0, 10}, Receiver{1000, 0},
                           Receiver{100, -1}, Receiver{1e6, 100}}) {
    const std::vector<OperatingPoint> points = OperatingPoints(pfas, r.bw, r.rc, snr);
    ASSERT_EQ(points.size(), pfas.size() * snr.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
      const OperatingPoint& got = points[i];
      // Si/Ni varies fastest: with 51 Si/Ni values, point 60 belongs to pfas[60 / 51] = 1 and
      // snr[60 % 51] = snr[9], which is -33.7.
      const double pfa = pfas[i / snr.size()];
      const WindowPoint want = ComputedOneByOne(pfa, r.bw, r.rc, snr[i % snr.size()]);
      SCOPED_TRACE(testing::Message() << "bw " << r.bw << " rc " << r.rc << " point " << i);
      EXPECT_EQ(got.pfa, pfa);
      EXPECT_EQ(got.snrDb, snr[i % snr.size()]);
      EXPECT_EQ(got.q, want.q);
      ExpectSame(got.d, want.d);
      ExpectSame(got.pRiv, want.p);
      // A negative d can be Computed and still have no exact percentage, so NaN is expected there
      // as well as for a Skipped d.
      if (want.d.outcome == CalcOutcome::Computed && want.d.value >= 0) {
        EXPECT_EQ(got.pExact, ExactDetectionPercent(ExactThreshold(pfa), want.d.value));
      } else {
        EXPECT_TRUE(std::isnan(got.pExact));
      }
    }
  }
}

TEST(OperatingPointsTest, ThresholdForIsNaNWhereTheSearchRefuses) {
  // The grid is built by repeated stepping, so the point near 1.29 carries accumulated rounding
  // and the literal 1.29 would not compare equal.
  EXPECT_EQ(ThresholdFor(10), 1.290000000000001);
  EXPECT_TRUE(std::isnan(ThresholdFor(0)));
  EXPECT_TRUE(std::isnan(ThresholdFor(49.6)));
}

TEST(RequirementTest, ThePointFoundIsTheWindowsAtTheRequiredSnr) {
  const Requirement found = FindRequirement(1, 90, 1000, 10);
  const SnrRequirement want = RequiredSnrDb(ThresholdFor(1), 1000, 10, 90);
  ASSERT_EQ(found.snr.outcome, CalcOutcome::Computed);
  EXPECT_EQ(found.snr.snrDb, want.snrDb);
  const WindowPoint there = ComputedOneByOne(1, 1000, 10, want.snrDb);
  EXPECT_EQ(found.q, there.q);
  ExpectSame(found.d, there.d);
  ExpectSame(found.pRiv, there.p);
  EXPECT_GE(found.pRiv.value, 90);
  EXPECT_EQ(found.snrDbExact, ExactRequiredSnrDb(1, 1000, 10, 90));
}

TEST(RequirementTest, NoRequirementLeavesThePointOut) {
  // q = 3.01 never reaches 100 % within d <= 40, and the exact theory never reaches it at all.
  const Requirement found = FindRequirement(0.1, 100, 1000, 10);
  EXPECT_EQ(found.snr.outcome, CalcOutcome::Skipped);
  EXPECT_EQ(found.d.outcome, CalcOutcome::Skipped);
  EXPECT_EQ(found.pRiv.outcome, CalcOutcome::Skipped);
  // Accepts NaN or an infinity, as either means that no finite Si/Ni meets the requirement.
  EXPECT_FALSE(std::isfinite(found.snrDbExact));
}

}  // namespace
}  // namespace kalvestro
