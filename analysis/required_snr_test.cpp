/*
 * Checks RequiredSnrDb against its definition: the first point of the 0.01 dB grid whose p(Riv.)
 * reaches the target. ScannedRequirement walks the whole grid and serves as the reference for
 * fixed, random and shared-grid cases, where answers must match exactly. Reaches tests a single
 * grid point, which is enough to show that an answer holds and that the point below it doesn't.
 * The remaining tests cover targets and inputs that must be Skipped.
 */
#include "analysis/required_snr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <random>
#include <utility>
#include <vector>

#include "analysis/sweep.h"
#include "arith/calc_state.h"
#include "arith/detection_index.h"
#include "arith/detection_percent.h"
#include "arith/outcomes.h"

namespace kalvestro {
namespace {

// These ends must match those of the search, or the scan would look at other points than it does.
// They span 60001 points, both ends included.
constexpr int kLowestK = -30000;
constexpr int kHighestK = 30000;
constexpr double kInf = std::numeric_limits<double>::infinity();

struct Indices {
  std::vector<double> d;
  std::vector<bool> computed;
};

// Entry i belongs to k = kLowestK + i. The value is stored even when the outcome isn't Computed,
// so that positions keep matching grid points; readers have to check the flag first.
Indices GridIndices(double bw, double rc) {
  Indices grid;
  for (int k = kLowestK; k <= kHighestK; ++k) {
    const Calculation d = DetectionIndex(bw, rc, k / 100.0);
    grid.d.push_back(d.value);
    grid.computed.push_back(d.outcome == CalcOutcome::Computed);
  }
  return grid;
}

double PercentAt(double q, double d) {
  CalcState state{q, d, 0.0};
  return DetectionPercent(state).value;
}

// The definition, point by point over the whole grid. The probabilities come from the sweep,
// which gives DetectionPercent's own bits, so that the full scan takes a moment.
SnrRequirement ScannedRequirement(double q, double bw, double rc, double pd) {
  // Negating the comparison also sends a NaN target here, since no comparison with NaN holds.
  if (!(pd > PercentAt(q, 0.0))) {
    return {CalcOutcome::Skipped, 0.0};
  }
  const Indices grid = GridIndices(bw, rc);
  const std::vector<Calculation> p = SweepDetectionPercent(q, grid.d);
  for (std::size_t i = 0; i < p.size(); ++i) {
    // Both outcomes count: the sweep also gets the d of points where DetectionIndex failed, and a
    // result from such a d must not pass as an answer.
    if (grid.computed[i] && p[i].outcome == CalcOutcome::Computed && p[i].value >= pd) {
      // The position turns back into dB: i = 28000 is k = -2000, which gives -20.0.
      return {CalcOutcome::Computed, (kLowestK + static_cast<int>(i)) / 100.0};
    }
  }
  return {CalcOutcome::Skipped, 0.0};
}

// Reached at k: the index is computed, accepted, and its p(Riv.) at least pd.
bool Reaches(double q, double bw, double rc, double pd, int k) {
  const Calculation d = DetectionIndex(bw, rc, k / 100.0);
  if (d.outcome != CalcOutcome::Computed) {
    return false;
  }
  CalcState state{q, d.value, 0.0};
  const Calculation p = DetectionPercent(state);
  return p.outcome == CalcOutcome::Computed && p.value >= pd;
}

// The window's thresholds for p(FA) 10 and 1, and the one it gives for any p(FA) below the last
// candidate's tail. The digits are written out in full because p(Riv.) is compared exactly.
constexpr double kQ10 = 1.2900000000000009;
constexpr double kQ1 = 2.3299999999999943;
constexpr double kQLast = 3.0099999999999798;

TEST(RequiredSnr, TheWindowsWorkedPoint) {
  // At Si/Ni -20 dB the window shows p(Riv.) 54.946507444068125 for p(FA) 10.
  const SnrRequirement r = RequiredSnrDb(kQ10, 1000, 10, 54.946507444068125);
  ASSERT_EQ(r.outcome, CalcOutcome::Computed);
  EXPECT_EQ(r.snrDb, -20.0);
  // The target is the exact value at -20 dB, where d is about 2 (2 * 1000 * 10 * 10^-4). One
  // double higher and that point falls short, so the answer moves up one grid step.
  EXPECT_EQ(RequiredSnrDb(kQ10, 1000, 10, std::nextafter(54.946507444068125, 100.0)).snrDb, -19.99);
}

struct ScanCase {
  double q;
  double bw;
  double rc;
  double pd;
};

void PrintTo(const ScanCase& c, std::ostream* out) {
  *out << "q " << c.q << " bw " << c.bw << " rc " << c.rc << " pd " << c.pd;
}

class RequiredSnrScan : public testing::TestWithParam<ScanCase> {};

// Outcomes are compared first, since snrDb means something on Computed only.
TEST_P(RequiredSnrScan, AgreesWithTheFullScan) {
  const ScanCase& c = GetParam();
  const SnrRequirement expected = ScannedRequirement(c.q, c.bw, c.rc, c.pd);
  const SnrRequirement found = RequiredSnrDb(c.q, c.bw, c.rc, c.pd);
  ASSERT_EQ(found.outcome, expected.outcome);
  if (expected.outcome == CalcOutcome::Computed) {
    EXPECT_EQ(found.snrDb, expected.snrDb);
  }
}

// Typical targets, the largest p(Riv.) the range allows and just past it, and receivers whose d
// passes 40 early, late, at once or never.
INSTANTIATE_TEST_SUITE_P(
    Table, RequiredSnrScan,
    testing::Values(ScanCase{kQ10, 1000, 10, 90}, ScanCase{kQ1, 1000, 10, 50},
                    ScanCase{kQLast, 100, 1, 99.9}, ScanCase{0.02, 1, 1, 60},
                    ScanCase{kQ10, 1000, 10, 100.00281811874936},
                    ScanCase{kQ10, 1000, 10, std::nextafter(100.00281811874936, 101.0)},
                    ScanCase{kQ10, -1000, -10, 75}, ScanCase{kQ1, 1e-20, 1e-10, 80},
                    ScanCase{kQ10, 1e30, 1, 50}, ScanCase{kQ10, 1e61, 1, 99},
                    ScanCase{7.0, 1000, 10, 1}, ScanCase{kQ10, 1e-200, 1e-200, 50},
                    ScanCase{0.0, 1e-200, 1e-200, 50}, ScanCase{kQ10, 1000, 10, 9.85013071306523},
                    ScanCase{kQ10, 1000, 10, std::nextafter(9.85013071306523, 100.0)}));

TEST(RequiredSnr, ReachesTheTargetWhereTheGridPointBelowDoesNot) {
  for (const double q : {0.0, 0.02, kQ10, kQ1, kQLast}) {
    for (const double bwrc : {1e-3, 1.0, 37.0, 1e4, 1e8}) {
      for (const double pd : {10.0, 25.0, 50.0, 84.0, 95.0, 99.0, 99.99, 100.0, 100.001}) {
        const SnrRequirement r = RequiredSnrDb(q, bwrc, 1.0, pd);
        // Some targets lie beyond what the threshold can reach within the range of d; they have no
        // point to check here.
        if (r.outcome != CalcOutcome::Computed) {
          continue;
        }
        // Rounding recovers the integer k, as snrDb * 100 may miss it by a rounding error. The
        // exact comparison that follows then shows that the answer lies on the grid.
        const int k = static_cast<int>(std::lround(r.snrDb * 100));
        EXPECT_EQ(r.snrDb, k / 100.0);
        EXPECT_TRUE(Reaches(q, bwrc, 1.0, pd, k)) << q << " " << bwrc << " " << pd;
        // The lowest grid point has no neighbour below, so reaching the target there is enough.
        EXPECT_TRUE(k == kLowestK || !Reaches(q, bwrc, 1.0, pd, k - 1))
            << q << " " << bwrc << " " << pd;
      }
    }
  }
}

// Receivers and targets drawn at random, some thresholds off the grid: the search starts from a
// guess, and a wrong guess must cost time only.
TEST(RequiredSnr, AgreesWithTheFullScanForRandomReceivers) {
  // A fixed seed, so a failing draw comes back on the next run.
  std::mt19937_64 random(20261222);
  std::uniform_real_distribution<double> exponent(-8.0, 12.0);
  std::uniform_real_distribution<double> percent(0.0, 101.0);
  std::uniform_real_distribution<double> threshold(-1.0, 4.0);
  for (int k = 0; k < 150; ++k) {
    // Every third draw takes a random threshold, which may be negative; the others keep kQ10.
    const double q = k % 3 == 0 ? threshold(random) : kQ10;
    const double bwrc = std::pow(10.0, exponent(random));
    const double pd = percent(random);
    const SnrRequirement expected = ScannedRequirement(q, bwrc, 1.0, pd);
    const SnrRequirement found = RequiredSnrDb(q, bwrc, 1.0, pd);
    ASSERT_EQ(found.outcome, expected.outcome) << q << " " << bwrc << " " << pd;
    if (expected.outcome == CalcOutcome::Computed) {
      ASSERT_EQ(found.snrDb, expected.snrDb) << q << " " << bwrc << " " << pd;
    }
  }
}

// What the grid needs of BW and RC, worked out once, serves every q and p(Riv.) wanted: each
// requirement is the full scan's.
TEST(RequiredSnr, OneGridServesEveryThresholdAndTarget) {
  // The receivers differ in how far the accepted run goes: 1e60 with 10 starts near d = 20 and
  // leaves the range after about 1.5 dB, 1e-70 stays far below 40 up to the top, and a negative
  // product has no run at all.
  for (const auto& [bw, rc] : {std::pair{1000.0, 10.0}, {1e60, 10.0}, {1e-70, 1.0}, {-5.0, 2.0}}) {
    const SnrGrid grid = SnrGridOf(bw, rc);
    for (const double q : {kQ10, kQ1, kQLast}) {
      for (const double pd : {9.86, 50.0, 99.9, 100.0}) {
        const SnrRequirement expected = ScannedRequirement(q, bw, rc, pd);
        const SnrRequirement found = RequiredSnrDb(q, grid, pd);
        ASSERT_EQ(found.outcome, expected.outcome) << bw << " " << rc << " " << q << " " << pd;
        if (expected.outcome == CalcOutcome::Computed) {
          ASSERT_EQ(found.snrDb, expected.snrDb) << bw << " " << rc << " " << q << " " << pd;
        }
      }
    }
  }
}

TEST(RequiredSnr, SkippedWhenNoSignalIsNeeded) {
  const double atZero = PercentAt(kQ10, 0.0);
  // The target equal to p(Riv.) at d = 0 belongs here too: only one strictly above it needs a
  // signal.
  for (const double pd : {atZero, 5.0, 0.0, -1.0, -kInf}) {
    EXPECT_EQ(RequiredSnrDb(kQ10, 1000, 10, pd).outcome, CalcOutcome::Skipped) << pd;
  }
}

TEST(RequiredSnr, SkippedForReceiversAndInputsWithoutAnAnswer) {
  // Each row is q, bw, rc, pd. With bw 1e70 even the lowest point has a d near 2e10, past the
  // range, and the target 101 lies above the largest p(Riv.) that kQ10 allows.
  const double cases[][4] = {
      {kQ10, 0, 10, 50},      {kQ10, 1000, 0, 50},     {kQ10, -1000, 10, 50},
      {kQ10, 1000, -10, 50},  {kQ10, kNaN, 10, 50},    {kQ10, 1000, kNaN, 50},
      {kQ10, kInf, 10, 50},   {kQ10, 1000, -kInf, 50}, {kNaN, 1000, 10, 50},
      {kInf, 1000, 10, 50},   {-kInf, 1000, 10, 50},   {kQ10, 1000, 10, kNaN},
      {kQ10, 1000, 10, kInf}, {kQ10, 1e70, 1, 50},     {kQ10, 1000, 10, 101},
      {1e300, 1000, 10, 50},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RequiredSnrDb(c[0], c[1], c[2], c[3]).outcome, CalcOutcome::Skipped)
        << c[0] << " " << c[1] << " " << c[2] << " " << c[3];
  }
}

}  // namespace
}  // namespace kalvestro
