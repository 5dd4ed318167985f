#include "text/format_pattern.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>

#include "text/display_patterns.h"

namespace kalvestro {
namespace {

struct FormatCase {
  double value;
  std::string_view pattern;
  std::string_view text;
};

void PrintTo(const FormatCase& c, std::ostream* os) {
  *os << std::setprecision(17) << c.value << " with \"" << c.pattern << '"';
}

class FormatPatternTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatPatternTest, RendersAsTheDisplayShows) {
  EXPECT_EQ(FormatPattern(GetParam().value, GetParam().pattern), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Results, FormatPatternTest,
                         testing::Values(FormatCase{1.2900000000000009, kThresholdPattern, "1.29"},
                                         FormatCase{3.0099999999999798, kThresholdPattern, "3.01"},
                                         FormatCase{2.99999999999998, kThresholdPattern, "3."},
                                         FormatCase{0.02, kThresholdPattern, ".02"},
                                         FormatCase{0, kThresholdPattern, "."},
                                         FormatCase{54.946507444068125, kPercentPattern,
                                                    "   54.95"},
                                         FormatCase{9.85013071306523, kPercentPattern, "   9.85"},
                                         FormatCase{100.00281811874936, kPercentPattern, "   100."},
                                         FormatCase{2.0000000000000004, kIndexPattern, "2."},
                                         FormatCase{0.20000000000000004, kIndexPattern, ".2"},
                                         FormatCase{-0.20000000000000004, kIndexPattern, "-.2"},
                                         FormatCase{12.3456, kIndexPattern, "12.35"},
                                         FormatCase{2000.0000000000005, kIndexPattern, "2000."}));

// Rounding works on the exact binary value; only an exact half is a tie, and it goes away from 0.
INSTANTIATE_TEST_SUITE_P(Rounding, FormatPatternTest,
                         testing::Values(FormatCase{0.125, kIndexPattern, ".13"},
                                         FormatCase{-0.125, kIndexPattern, "-.13"},
                                         FormatCase{2.5, "#.", "3."},
                                         FormatCase{0.145, kIndexPattern, ".14"},
                                         FormatCase{9.995, kIndexPattern, "9.99"},
                                         FormatCase{9.9951, kIndexPattern, "10."},
                                         FormatCase{0.999, kIndexPattern, "1."},
                                         FormatCase{99.999, kPercentPattern, "   100."},
                                         FormatCase{1.03125, kThresholdPattern, "1.0313"},
                                         FormatCase{0.00005, kThresholdPattern, ".0001"},
                                         FormatCase{0.0000499999, kThresholdPattern, "."},
                                         FormatCase{-0.001, kIndexPattern, "-."},
                                         FormatCase{-0.0, kIndexPattern, "."}));

INSTANTIATE_TEST_SUITE_P(
    Extremes, FormatPatternTest,
    testing::Values(FormatCase{1e20, kIndexPattern, "100000000000000000000."},
                    FormatCase{-1e20, kIndexPattern, "-100000000000000000000."},
                    FormatCase{std::numeric_limits<double>::denorm_min(), kIndexPattern, "."},
                    FormatCase{-1.5, kPercentPattern, "   -1.5"}));

TEST(FormatPatternSeparator, UsesTheGivenSeparator) {
  EXPECT_EQ(FormatPattern(1.2900000000000009, kThresholdPattern, ","), "1,29");
  EXPECT_EQ(FormatPattern(54.946507444068125, kPercentPattern, ","), "   54,95");
  EXPECT_EQ(FormatPattern(0, kThresholdPattern, ","), ",");
  EXPECT_EQ(FormatPattern(3.5, kIndexPattern, "\xd9\xab"),
            "3\xd9\xab"
            "5");
}

TEST(FormatPatternNotFinite, RendersNothing) {
  for (const double value :
       {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN()}) {
    for (const std::string_view pattern : {kThresholdPattern, kIndexPattern, kPercentPattern}) {
      EXPECT_EQ(FormatPattern(value, pattern), "");
    }
  }
}

TEST(FormatPatternRange, WritesEveryDigitOfTheLargestDouble) {
  const std::string text = FormatPattern(std::numeric_limits<double>::max(), kIndexPattern);
  EXPECT_EQ(text.size(), 309u + 1u);
  EXPECT_EQ(text.substr(0, 17), "17976931348623157");
  EXPECT_EQ(text.back(), '.');
}

}  // namespace
}  // namespace kalvestro
