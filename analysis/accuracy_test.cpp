#include "analysis/accuracy.h"

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/exact_theory.h"
#include "analysis/operating_points.h"
#include "analysis/partial_sums.h"
#include "arith/calc_state.h"
#include "arith/detection_percent.h"

namespace kalvestro {
namespace {

class AccuracyTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { report_ = new AccuracyReport(MeasureAccuracy()); }
  static void TearDownTestSuite() { delete report_; }
  static const AccuracyReport& Report() { return *report_; }

 private:
  static inline AccuracyReport* report_ = nullptr;
};

double PercentAt(double q, double d) {
  CalcState state{q, d, 0};
  return DetectionPercent(state).value;
}

TEST_F(AccuracyTest, ThresholdRowsAreTheWindowsQBesideTheExactTheory) {
  for (const ThresholdAccuracy& row : Report().thresholds) {
    SCOPED_TRACE(row.pfa);
    EXPECT_EQ(row.q, ThresholdFor(row.pfa));
    EXPECT_EQ(row.tailOfQ, ExactTailPercent(row.q));
    EXPECT_EQ(row.exactQ, ExactThreshold(row.pfa));
    EXPECT_EQ(row.qError, row.q - row.exactQ);
    EXPECT_EQ(row.tailRatio, row.tailOfQ / row.pfa);
  }
}

TEST_F(AccuracyTest, TheSmallestPFaShareTheQPastTheGrid) {
  const ThresholdSummary& summary = Report().thresholdSummary;
  EXPECT_EQ(summary.points, 4950u);
  EXPECT_EQ(summary.lowestPfaQ, 3.0099999999999798);
  EXPECT_EQ(summary.largestPfaAtLowestPfaQ, 0.13);
  EXPECT_NE(ThresholdFor(0.14), summary.lowestPfaQ);
  EXPECT_EQ(summary.lowestPfaTail, ExactTailPercent(summary.lowestPfaQ));
  EXPECT_EQ(summary.smallestQ, 0.02);
  // The largest excess is at the smallest p(FA), which gets the q of a larger one.
  EXPECT_EQ(summary.largestTailRatio.at, 0.01);
  EXPECT_EQ(summary.largestQError.at, 0.01);
  EXPECT_LT(std::fabs(summary.largestQErrorFound.value), 0.01);
}

TEST_F(AccuracyTest, DetectionRowsAreTheWindowsPBesideTheExactAtTheSameQ) {
  for (const DetectionAccuracy& detection : Report().detection) {
    EXPECT_EQ(detection.q, ThresholdFor(detection.pfa));
    for (const ProbabilityAccuracy& row : detection.rows) {
      SCOPED_TRACE(testing::Message() << "q " << detection.q << " d " << row.d);
      ASSERT_EQ(row.pRiv.outcome, CalcOutcome::Computed);
      EXPECT_EQ(row.pRiv.value, PercentAt(detection.q, row.d));
      EXPECT_EQ(row.pExact, ExactDetectionPercent(detection.q, row.d));
      EXPECT_EQ(row.error, row.pRiv.value - row.pExact);
    }
  }
  EXPECT_EQ(Report().detection.front().rows.front().pRiv.value, 9.85013071306523);
}

TEST_F(AccuracyTest, PassingAHundredIsFoundWhereItFirstHappens) {
  const DetectionAccuracy& atTen = Report().detection.front();
  ASSERT_FALSE(std::isnan(atTen.firstDAbove100));
  EXPECT_GT(PercentAt(atTen.q, atTen.firstDAbove100), 100);
  EXPECT_LE(PercentAt(atTen.q, atTen.firstDAbove100 - 0.01), 100);
  EXPECT_EQ(atTen.largestPRiv.value, 100.00281811874936);
  EXPECT_EQ(atTen.largestPRiv.at, 40);
}

TEST_F(AccuracyTest, TheOverallLargestErrorIsNoSmallerThanAnyMeasuredOne) {
  for (const DetectionAccuracy& detection : Report().detection) {
    EXPECT_GE(std::fabs(Report().overallError.value), std::fabs(detection.largestError.value));
  }
  const double q = Report().overallErrorQ;
  const double d = Report().overallError.at;
  EXPECT_EQ(Report().overallError.value, PercentAt(q, d) - ExactDetectionPercent(q, d));
}

TEST_F(AccuracyTest, RequirementsCompareTheGridAnswerWithTheExactOne) {
  ASSERT_EQ(Report().requirements.size(), 9u);
  for (const RequirementAccuracy& row : Report().requirements) {
    ASSERT_EQ(row.found.snr.outcome, CalcOutcome::Computed);
    EXPECT_EQ(row.error, row.found.snr.snrDb - row.found.snrDbExact);
  }
}

}  // namespace
}  // namespace kalvestro
