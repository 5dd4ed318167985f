/*
 * Pins down how doubles and Calculation results turn into text: the shortest form that reads back,
 * the display through a pattern, and a set number of significant digits. The conversions give an
 * optional, so a value without a text compares equal to nullopt.
 */
#include "cli/number_text.h"

#include <gtest/gtest.h>

#include <limits>

#include "text/display_patterns.h"

namespace kalvestro {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(NumberTextTest, FullTextIsTheShortestThatReadsBack) {
  EXPECT_EQ(FullText(1.290000000000001), "1.290000000000001");
  // This is the next double above 2, so dropping a digit would read back as 2.
  EXPECT_EQ(FullText(2.0000000000000004), "2.0000000000000004");
  EXPECT_EQ(FullText(54.946507444068125), "54.946507444068125");
  EXPECT_EQ(FullText(-20.0), "-20");
  EXPECT_EQ(FullText(0.1), "0.1");
  EXPECT_EQ(FullText(1e21), "1e+21");
  EXPECT_EQ(FullText(Calculation{CalcOutcome::Computed, 200}), "200");
}

TEST(NumberTextTest, ShownTextIsTheWindowsDisplayWithAPoint) {
  EXPECT_EQ(ShownText(1.290000000000001, kThresholdPattern), "1.29");
  EXPECT_EQ(ShownText(0.20000000000000004, kIndexPattern), ".2");
  // The pattern's leading blanks are part of the result: 54.9465 is rounded to 54.95 and padded to
  // eight characters.
  EXPECT_EQ(ShownText(Calculation{CalcOutcome::Computed, 54.946507444068125}, kPercentPattern),
            "   54.95");
}

TEST(NumberTextTest, RoundedTextKeepsSignificantDigits) {
  EXPECT_EQ(RoundedText(0.13062384487695566, 6), "0.130624");
  // Three digits give -0.00240, whose trailing zero is dropped.
  EXPECT_EQ(RoundedText(-0.0024021919095389, 3), "-0.0024");
  EXPECT_EQ(RoundedText(100, 6), "100");
  EXPECT_EQ(RoundedText(2.97e-5, 3), "2.97e-05");
}

TEST(NumberTextTest, NothingNonFiniteOrSkippedGetsAText) {
  for (double value : {kInf, -kInf, kNaN}) {
    EXPECT_EQ(FullText(value), std::nullopt);
    EXPECT_EQ(ShownText(value, kPercentPattern), std::nullopt);
    EXPECT_EQ(RoundedText(value, 6), std::nullopt);
  }
  // 12.5 is finite, so only the outcome can withhold the text.
  const Calculation skipped{CalcOutcome::Skipped, 12.5};
  EXPECT_EQ(FullText(skipped), std::nullopt);
  EXPECT_EQ(ShownText(skipped, kPercentPattern), std::nullopt);
}

}  // namespace
}  // namespace kalvestro
