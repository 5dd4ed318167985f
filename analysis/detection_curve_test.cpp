/*
 * Checks the curve against a reference worked out one point at a time, the threshold searched
 * afresh for each. Two tests run a list of d, given directly or derived from Si/Ni, through
 * DetectionAlong and compare it entry by entry; the others cover an empty list and p(FA) values
 * that one or both theories refuse. Comparisons carry no tolerance, since the sweep must not
 * change a value.
 */
#include "analysis/detection_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "analysis/exact_theory.h"
#include "analysis/partial_sums.h"
#include "arith/calc_state.h"
#include "arith/detection_index.h"
#include "arith/detection_percent.h"
#include "arith/outcomes.h"
#include "arith/threshold.h"

namespace kalvestro {
namespace {

// What the window shows for one p(FA) and d, one call at a time.
struct WindowPoint {
  double q;
  Calculation p;
};

// A fresh CalcState per call keeps one point from influencing the next. DetectionPercent works
// from the state alone, so the search that sets q comes first; a NaN d never reaches it and stays
// Skipped.
WindowPoint ComputedOneByOne(double pfa, double d) {
  CalcState state;
  SearchThreshold(pfa, state);
  WindowPoint point{state.q, {CalcOutcome::Skipped, 0}};
  if (!std::isnan(d)) {
    state.d = d;
    point.p = DetectionPercent(state);
  }
  return point;
}

// The value counts only when Computed. ASSERT_EQ leaves just this helper on a mismatch, so the
// caller's loop goes on.
void ExpectSame(Calculation got, Calculation want) {
  ASSERT_EQ(got.outcome, want.outcome);
  if (want.outcome == CalcOutcome::Computed) {
    EXPECT_EQ(got.value, want.value);
  }
}

// The exact p(D) of one point, NaN where there is none.
void ExpectExact(double got, double pfa, double d) {
  if (d >= 0) {
    EXPECT_EQ(got, ExactDetectionPercent(ExactThreshold(pfa), d));
  } else {
    EXPECT_TRUE(std::isnan(got));
  }
}

// Each needs a threshold from the window: a NaN q would fail the EXPECT_EQ on it below, NaN being
// unequal to itself.
const std::vector<double> kPfas = {10, 1, 0.1, 0.1322, 49.5};

TEST(DetectionCurveTest, EachDIsWhatTheWindowComputes) {
  // Absent, negative, the ends of 0 to 40, between grid points, and beyond 40.
  const std::vector<double> d = {kNaN,      -1, -1e-300,   0,  1e-12, 0.5, 2.0000000000000004, 9,
                                 39.999999, 40, 40.000001, 1e6};
  for (double pfa : kPfas) {
    const Thresholds q = ThresholdsFor(pfa);
    const DetectionCurve curve = DetectionAlong(q, d);
    ASSERT_EQ(curve.pRiv.size(), d.size());
    ASSERT_EQ(curve.pExact.size(), d.size());
    for (std::size_t i = 0; i < d.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "pfa " << pfa << " d " << d[i]);
      const WindowPoint want = ComputedOneByOne(pfa, d[i]);
      EXPECT_EQ(q.window, want.q);
      ExpectSame(curve.pRiv[i], want.p);
      ExpectExact(curve.pExact[i], pfa, d[i]);
      const Detection one = DetectionAt(q, d[i]);
      ExpectSame(one.pRiv, want.p);
      ExpectExact(one.pExact, pfa, d[i]);
    }
  }
}

TEST(DetectionCurveTest, EachSnrIsWhatTheWindowComputes) {
  std::vector<double> snr;
  // 51 values from -40 to -5 dB, 0.7 dB apart; the integer counter keeps rounding from building
  // up.
  for (int k = -400; k <= -50; k += 7) {
    snr.push_back(k / 10.0);
  }
  struct Receiver {
    double bw, rc;
  };
  // Typical, skipped by a zero, negative d, and d beyond 40 for most of the range.
  for (const Receiver r : {Receiver{1000, 10}, Receiver{0, 10}, Receiver{1000, 0},
                           Receiver{100, -1}, Receiver{1e6, 100}}) {
    std::vector<double> d;
    for (double s : snr) {
      // A skipped index becomes NaN, the curve's absent d. With bw 1e6 and rc 100, d is about 2 at
      // -40 dB and passes 40 near -33.5 dB.
      d.push_back(ValueOrNaN(DetectionIndex(r.bw, r.rc, s)));
    }
    for (double pfa : kPfas) {
      const DetectionCurve curve = DetectionAlong(ThresholdsFor(pfa), d);
      for (std::size_t i = 0; i < snr.size(); ++i) {
        SCOPED_TRACE(testing::Message()
                     << "bw " << r.bw << " rc " << r.rc << " pfa " << pfa << " snr " << snr[i]);
        const Calculation index = DetectionIndex(r.bw, r.rc, snr[i]);
        ASSERT_EQ(std::isnan(d[i]), index.outcome != CalcOutcome::Computed);
        const WindowPoint want = ComputedOneByOne(pfa, d[i]);
        ExpectSame(curve.pRiv[i], want.p);
        ExpectExact(curve.pExact[i], pfa, d[i]);
      }
    }
  }
}

TEST(DetectionCurveTest, NoDGivesAnEmptyCurve) {
  const DetectionCurve curve = DetectionAlong(ThresholdsFor(10), {});
  EXPECT_TRUE(curve.pRiv.empty());
  EXPECT_TRUE(curve.pExact.empty());
}

TEST(DetectionCurveTest, ThresholdsAreNaNWhereEachTheoryRefuses) {
  // Pinned to the last digit: 1.29 itself is a different double and would fail.
  EXPECT_EQ(ThresholdsFor(10).window, 1.290000000000001);
  EXPECT_EQ(ThresholdsFor(10).exact, ExactThreshold(10));
  EXPECT_TRUE(std::isnan(ThresholdsFor(0).window));
  EXPECT_TRUE(std::isnan(ThresholdsFor(0).exact));
  // Above the window's largest p(FA) the exact theory still has a threshold.
  EXPECT_TRUE(std::isnan(ThresholdsFor(49.6).window));
  EXPECT_EQ(ThresholdsFor(49.6).exact, ExactThreshold(49.6));
  const DetectionCurve refused = DetectionAlong(ThresholdsFor(49.6), std::vector<double>{1});
  EXPECT_EQ(refused.pRiv[0].outcome, CalcOutcome::Skipped);
  EXPECT_EQ(refused.pExact[0], ExactDetectionPercent(ExactThreshold(49.6), 1));
}

}  // namespace
}  // namespace kalvestro
