/*
 * Checks DetectionPercent against fixed probabilities for a stored q and d, and checks that a
 * refused call leaves the state as it was. Accepted cases also show that q and d survive and that
 * pRaw holds the sum behind the percentage. Other tests fill pRaw beforehand, so that a result
 * leaning on the earlier one, or a refusal that wrote to it, would show.
 */
#include "arith/detection_percent.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iomanip>

namespace kalvestro {
namespace {

// The trailing digits matter, because the results are compared exactly. With d at 0 this threshold
// gives 9.85 percent.
constexpr double kQForTenPercent = 1.2900000000000009;

struct PercentCase {
  double q;
  double d;
  double p;
};

void PrintTo(const PercentCase& c, std::ostream* os) {
  *os << std::setprecision(17) << "q " << c.q << ", d " << c.d << " -> p " << c.p;
}

class DetectionPercentTest : public testing::TestWithParam<PercentCase> {};

TEST_P(DetectionPercentTest, ComputesFromTheStoredThresholdAndIndex) {
  const PercentCase& c = GetParam();
  CalcState state{c.q, c.d, 0.0};
  const Calculation result = DetectionPercent(state);
  ASSERT_EQ(result.outcome, CalcOutcome::Computed);
  EXPECT_EQ(result.value, c.p);
  // The same operations in the same order as PercentOfSum, so equality holds to the last bit. pRaw
  // is twice the probability: 49.994 percent comes from a pRaw of about 0.99989.
  EXPECT_EQ((state.pRaw * 100) / 2, c.p);
  EXPECT_EQ(state.q, c.q);
  EXPECT_EQ(state.d, c.d);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DetectionPercentTest,
    testing::Values(PercentCase{kQForTenPercent, 2.0000000000000004, 54.946507444068125},
                    PercentCase{kQForTenPercent, 0.20000000000000004, 19.964165735669209},
                    PercentCase{kQForTenPercent, 0.0, 9.85013071306523},
                    PercentCase{kQForTenPercent, 20.0, 99.929759759659063},
                    // The estimate's bias carries p past 100; it is reported as it is.
                    PercentCase{kQForTenPercent, 40.0, 100.00281811874936},
                    PercentCase{2.3299999999999943, 2.0000000000000004, 17.986437865065934}));

// Where q equals sqrt(d) the result is the upper-tail half, never a value left from before.
INSTANTIATE_TEST_SUITE_P(ThresholdAtTheMean, DetectionPercentTest,
                         testing::Values(PercentCase{0.0, 0.0, 49.99435810178176},
                                         PercentCase{2.0, 4.0, 49.99435810178176}));

// With q and d both 0 the offset is exactly 0, and three different earlier values of pRaw must
// lead to the same result.
TEST(DetectionPercentMean, DoesNotDependOnTheEarlierResult) {
  for (const double earlier : {0.0, 0.3, 1.9}) {
    CalcState state{0.0, 0.0, earlier};
    EXPECT_EQ(DetectionPercent(state).value, 49.99435810178176) << earlier;
  }
}

class OutOfRangeIndexTest : public testing::TestWithParam<double> {};

TEST_P(OutOfRangeIndexTest, SkipsAndLeavesTheStateAlone) {
  // The 0.75 is a mark in pRaw that a refused call must leave in place.
  CalcState state{kQForTenPercent, GetParam(), 0.75};
  EXPECT_EQ(DetectionPercent(state).outcome, CalcOutcome::Skipped);
  EXPECT_EQ(state.q, kQForTenPercent);
  // Bits, not ==, so that a NaN d is seen to be left as it was.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(state.d), std::bit_cast<std::uint64_t>(GetParam()));
  EXPECT_EQ(state.pRaw, 0.75);
}

// The range ends sharply: even -1e-300 is refused, though 0 itself is accepted.
INSTANTIATE_TEST_SUITE_P(Table, OutOfRangeIndexTest,
                         testing::Values(40.0000001, -0.2, -1e-300, 1e300, NAN, -NAN));

// These d values are the two ends and a middle point of the accepted range, so only the NaN q can
// cause the refusal.
TEST(DetectionPercentNaN, ANaNThresholdIsSkippedAndLeavesTheStateAlone) {
  for (const double d : {0.0, 2.0, 40.0}) {
    CalcState state{NAN, d, 0.75};
    EXPECT_EQ(DetectionPercent(state).outcome, CalcOutcome::Skipped) << d;
    EXPECT_EQ(state.pRaw, 0.75);
  }
}

}  // namespace
}  // namespace kalvestro
