/*
 * Checks the number texts against literal examples and, for FullText, against properties over many
 * sampled doubles: the text must read back to the same bits and be no longer than a printf
 * rendering with the fewest digits. The last test covers the inputs that must give nullopt.
 */
#include "text/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "arith/outcomes.h"
#include "text/display_patterns.h"

namespace kalvestro {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(NumberTextTest, FullTextIsTheShortestThatReadsBack) {
  EXPECT_EQ(FullText(1.290000000000001), "1.290000000000001");
  EXPECT_EQ(FullText(2.0000000000000004), "2.0000000000000004");
  EXPECT_EQ(FullText(54.946507444068125), "54.946507444068125");
  EXPECT_EQ(FullText(-20.0), "-20");
  EXPECT_EQ(FullText(0.1), "0.1");
  // The exponent form wins because it is shorter than 22 written-out digits.
  EXPECT_EQ(FullText(1e21), "1e+21");
  EXPECT_EQ(FullText(Calculation{CalcOutcome::Computed, 200}), "200");
}

// printf's %g with the fewest significant digits that read back to the same double.
std::string FewestDigitsThatReadBack(double value) {
  // Ends by precision 17 at the latest, since that many digits identify any finite double. A NaN
  // never equals itself and would loop forever, so callers must pass finite values, as
  // SampleValues does.
  for (int precision = 1;; ++precision) {
    char text[40];
    std::snprintf(text, sizeof text, "%.*g", precision, value);
    if (std::strtod(text, nullptr) == value) {
      return text;
    }
  }
}

// Any double's bits, and values in the range the tables print.
std::vector<double> SampleValues() {
  std::mt19937_64 random(20261222);
  std::uniform_real_distribution<double> table(-100.0, 100.0);
  std::vector<double> values;
  for (int i = 0; i < 10000; ++i) {
    const double any = std::bit_cast<double>(random());
    if (std::isfinite(any)) {
      values.push_back(any);
    }
    values.push_back(table(random));
  }
  return values;
}

TEST(NumberTextTest, FullTextReadsBackBitForBitAndIsNoLongerThanTheFewestDigits) {
  for (const double value : SampleValues()) {
    const std::string text = FullText(value).value();
    double back = 0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    // Comparing bits also tells -0.0 from 0.0, which == would not.
    ASSERT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(value)) << text;
    // Shorter is possible: %g writes 0.0001 where the shortest form is 1e-04.
    ASSERT_LE(text.size(), FewestDigitsThatReadBack(value).size()) << text;
  }
}

TEST(NumberTextTest, ShownTextIsTheWindowsDisplayWithAPoint) {
  EXPECT_EQ(ShownText(1.290000000000001, kThresholdPattern), "1.29");
  EXPECT_EQ(ShownText(0.20000000000000004, kIndexPattern), ".2");
  EXPECT_EQ(ShownText(Calculation{CalcOutcome::Computed, 54.946507444068125}, kPercentPattern),
            "   54.95");
}

TEST(NumberTextTest, RoundedTextKeepsSignificantDigits) {
  EXPECT_EQ(RoundedText(0.13062384487695566, 6), "0.130624");
  // Three digits give -0.00240, and the general format drops the trailing zero.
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
  // The value is finite, so only the outcome can withhold the text.
  const Calculation skipped{CalcOutcome::Skipped, 12.5};
  EXPECT_EQ(FullText(skipped), std::nullopt);
  EXPECT_EQ(ShownText(skipped, kPercentPattern), std::nullopt);
}

}  // namespace
}  // namespace kalvestro
