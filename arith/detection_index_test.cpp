/*
 * Checks DetectionIndex against a table of ordinary and refused arguments and a table of
 * overflowing and infinite ones, both through the same parameterised test. A computed d is
 * compared exactly, so the expected values pin the rounding of each power and product and not just
 * the formula.
 */
#include "arith/detection_index.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>

namespace kalvestro {
namespace {

struct IndexCase {
  double bw;
  double rc;
  double snrDb;
  CalcOutcome outcome;
  double d;  // checked on Computed only
};

// GoogleTest finds this overload by the argument's type and describes the case with it; 17 digits
// are enough to tell any two doubles apart.
void PrintTo(const IndexCase& c, std::ostream* os) {
  *os << std::setprecision(17) << "bw " << c.bw << ", rc " << c.rc << ", Si/Ni " << c.snrDb
      << " dB -> ";
  if (c.outcome == CalcOutcome::Computed) {
    *os << "d " << c.d;
  } else {
    *os << "skipped";
  }
}

class DetectionIndexTest : public testing::TestWithParam<IndexCase> {};

TEST_P(DetectionIndexTest, FormsTheIndexThroughTheFourthPower) {
  const IndexCase& c = GetParam();
  const Calculation result = DetectionIndex(c.bw, c.rc, c.snrDb);
  ASSERT_EQ(result.outcome, c.outcome);
  if (c.outcome == CalcOutcome::Computed) {
    EXPECT_EQ(result.value, c.d);
  }
}

constexpr auto kComputed = CalcOutcome::Computed;
constexpr auto kSkipped = CalcOutcome::Skipped;

// At -20 dB the amplitude is 0.1 and its fourth power about 0.0001, so 2 * 1000 * 10 times that is
// about 2. A negative rc is not refused and gives a negative d, and at -7000 dB the power
// underflows to 0, which still counts as computed.
INSTANTIATE_TEST_SUITE_P(Table, DetectionIndexTest,
                         testing::Values(IndexCase{1000, 10, -20, kComputed, 2.0000000000000004},
                                         IndexCase{100, 1, -15, kComputed, 0.20000000000000004},
                                         IndexCase{1000, 10, -15, kComputed, 20.000000000000004},
                                         IndexCase{500, 4, -15, kComputed, 4.0000000000000009},
                                         IndexCase{100, -1, -15, kComputed, -0.20000000000000004},
                                         IndexCase{1, 1, -7000, kComputed, 0.0},
                                         IndexCase{0, 5, -10, kSkipped, 0},
                                         IndexCase{100, 0, -10, kSkipped, 0}));

// Overflows and infinity times zero never become an index.
INSTANTIATE_TEST_SUITE_P(NotFinite, DetectionIndexTest,
                         testing::Values(IndexCase{1, 1, 7000, kSkipped, 0},
                                         IndexCase{1e308, 10, 0, kSkipped, 0},
                                         IndexCase{1e308, 10, -7000, kSkipped, 0},
                                         IndexCase{INFINITY, 1, -20, kSkipped, 0},
                                         IndexCase{1, -INFINITY, -20, kSkipped, 0},
                                         IndexCase{1, 1, INFINITY, kSkipped, 0}));

}  // namespace
}  // namespace kalvestro
