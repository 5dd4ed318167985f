/*
 * Pins down what FormatPattern renders, first with literal expected texts and then by comparing it
 * with ReferenceFormatPattern. Three tables of FormatCase feed one parameterised body, and
 * separate tests cover separators, non-finite values and the largest double. The FormatPatternFast
 * tests go through ExpectSameAsReference, mostly by way of ExpectSameAround, which adds the sign
 * and the neighbouring doubles. Their place counts and magnitudes are spread so that both the
 * 64-bit integer rounding and the std::to_chars path with its separate tie handling run.
 */
#include "text/format_pattern.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "text/display_patterns.h"
#include "text/reference_format_pattern.h"

namespace kalvestro {
namespace {

// The views do not own their text. The tables fill them from literals and constexpr patterns,
// which outlive the copies that GoogleTest keeps until the tests run.
struct FormatCase {
  double value;
  std::string_view pattern;
  std::string_view text;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FormatCase. Seventeen significant digits tell any two doubles apart; the stream's default of six
// would print 0.20000000000000004 as 0.2.
void PrintTo(const FormatCase& c, std::ostream* os) {
  *os << std::setprecision(17) << c.value << " with \"" << c.pattern << '"';
}

class FormatPatternTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatPatternTest, RendersAsTheDisplayShows) {
  EXPECT_EQ(FormatPattern(GetParam().value, GetParam().pattern), GetParam().text);
}

// The first case becomes 12900 units of 10^-4, split into "1" and "2900", and loses its trailing
// zeros to give "1.29". Zero shows only the separator, because a lone integer 0 is dropped and the
// fraction is all zeros.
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

// 1e20 has no fraction bits, so it skips the integer rounding and is written by std::to_chars. The
// smallest subnormal is shifted right by 1074 places and counts as 0 at once. The last case fixes
// the minus sign after the pattern's leading spaces, not before them.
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
  // A separator may be longer than one byte and is inserted whole. The expected literal is split
  // because a hex escape takes in every hex digit after it, so "\xab5" would read the 5 as part of
  // the escape.
  EXPECT_EQ(FormatPattern(3.5, kIndexPattern, "\xd9\xab"),
            "3\xd9\xab"
            "5");
}

TEST(FormatPatternNotFinite, RendersNothing) {
  for (const double value :
       {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN()}) {
    // The percent pattern matters here: its leading spaces must vanish too, leaving an empty text
    // and not three blanks.
    for (const std::string_view pattern : {kThresholdPattern, kIndexPattern, kPercentPattern}) {
      EXPECT_EQ(FormatPattern(value, pattern), "");
    }
  }
}

TEST(FormatPatternRange, WritesEveryDigitOfTheLargestDouble) {
  const std::string text = FormatPattern(std::numeric_limits<double>::max(), kIndexPattern);
  // There are 309 integer digits and the separator; the two fraction places are zeros and are
  // trimmed.
  EXPECT_EQ(text.size(), 309u + 1u);
  EXPECT_EQ(text.substr(0, 17), "17976931348623157");
  EXPECT_EQ(text.back(), '.');
}

// The fast rendering against the exact expansion it replaces.

std::string Placeholders(std::size_t places) {
  // Two places give "#.##", and none gives "#.", which rounds to an integer but still shows the
  // separator.
  return "#." + std::string(places, '#');
}

void ExpectSameAsReference(double value, std::string_view pattern,
                           std::string_view separator = ".") {
  // ASSERT_EQ leaves only this helper, so the caller's loops go on and one run can report several
  // failing values.
  ASSERT_EQ(FormatPattern(value, pattern, separator),
            ReferenceFormatPattern(value, pattern, separator))
      << std::setprecision(17) << value << " with \"" << pattern << '"';
}

// The value, its negative, and the doubles either side of both.
void ExpectSameAround(double value, std::string_view pattern) {
  for (const double v : {value, -value}) {
    ExpectSameAsReference(v, pattern);
    // One step off a tie the plain nearest rule applies again, so a tie test that is too wide or
    // too narrow shows up here. Beyond the largest double the outward step is an infinity, which
    // is compared as well.
    ExpectSameAsReference(std::nextafter(v, -INFINITY), pattern);
    ExpectSameAsReference(std::nextafter(v, INFINITY), pattern);
  }
}

// A tie at p places is an odd multiple of 2^-(p + 1): small and large multiples, those whose
// rounding carries into a new digit, and the subnormal ties that need 1073 places.
TEST(FormatPatternFast, EveryKindOfTieRoundsAsTheReference) {
  // Up to 19 places the integer rounding can answer; from 20 on it declines, and ties go through
  // IsTie and RoundTieAway.
  for (std::size_t places = 0; places <= 24; ++places) {
    const std::string pattern = Placeholders(places);
    // For two places the unit is 0.125, halfway between .12 and .13; the next odd multiple is
    // 0.375.
    const double unit = std::ldexp(1.0, -static_cast<int>(places) - 1);
    for (std::uint64_t odd = 1; odd < 400; odd += 2) {
      ExpectSameAround(static_cast<double>(odd) * unit, pattern);
    }
    // Odd numbers below 2^53 convert to double exactly, so the products stay ties. With 2^53 - 1
    // the scaled value outgrows 64 bits from six places on, which reaches the std::to_chars path
    // early. At zero places 999999999 gives 499999999.5, whose carry runs through eight nines.
    for (const std::uint64_t odd : {(std::uint64_t{1} << 53) - 1, (std::uint64_t{1} << 52) + 1,
                                    (std::uint64_t{1} << 40) + 3, std::uint64_t{999999999}}) {
      ExpectSameAround(static_cast<double>(odd) * unit, pattern);
    }
  }
  // Each value is a tie for one place count only: those ending in .5 at none, 0.125 at two,
  // 0.03125 at four. With the other patterns it checks ordinary rounding. 4503599627370495.5 is
  // 2^52 - 0.5, the largest double with a fraction.
  for (const double tie : {0.5, 9.5, 99.5, 999.5, 4503599627370495.5, 0.125, 2.5, 0.03125}) {
    ExpectSameAround(tie, "#.");
    ExpectSameAround(tie, kIndexPattern);
    ExpectSameAround(tie, kThresholdPattern);
    ExpectSameAround(tie, kPercentPattern);
  }
  const double tiniest = std::numeric_limits<double>::denorm_min();
  for (const double subnormal : {tiniest, 3 * tiniest, 1025 * tiniest}) {
    // Odd multiples of 2^-1074 are ties at 1073 places and exact at 1074, where FormatPattern caps
    // the count, so 1075 and 1100 must add nothing. These lengths also outgrow the small buffer.
    for (const std::size_t places : {1072u, 1073u, 1074u, 1075u, 1100u}) {
      ExpectSameAround(subnormal, Placeholders(places));
    }
  }
}

TEST(FormatPatternFast, ExactTiesRoundAwayFromZero) {
  // In the integer path 100 * 2^52 is shifted right by 55, leaving 12 and a remainder of exactly
  // 2^54, the half, so the result is 13.
  EXPECT_EQ(FormatPattern(0.125, kIndexPattern), ".13");
  EXPECT_EQ(FormatPattern(-0.375, kIndexPattern), "-.38");
  EXPECT_EQ(FormatPattern(9.5, "#."), "10.");
  EXPECT_EQ(FormatPattern(0.5, "#."), "1.");
  EXPECT_EQ(FormatPattern(4503599627370495.5, "#."), "4503599627370496.");
  EXPECT_EQ(FormatPattern(1.03125, kThresholdPattern), "1.0313");
  // 2^-1074 ends in ...4726562 5 at its 1074th place.
  const std::string tiniest =
      FormatPattern(std::numeric_limits<double>::denorm_min(), Placeholders(1073));
  // The integer 0 is dropped, leaving the separator and 1073 digits; the last is a 3, so no zero
  // is trimmed.
  EXPECT_EQ(tiniest.size(), 1u + 1073u);
  EXPECT_EQ(tiniest.substr(tiniest.size() - 8), "44726563");
}

// Values near 2.5e-5, 0.00005 and the like are not ties, since no decimal fraction below 0.5 is a
// double, but they lie within a few units of one.
TEST(FormatPatternFast, NearlyHalfwayValuesAndMagnitudes) {
  // The list also crosses the limits of the number format: 2.2250738585072014e-308 is the smallest
  // normal double, and its neighbour towards zero is subnormal, without the implicit leading bit.
  for (const double value : {2.5e-5,
                             0.00005,
                             0.00015,
                             0.145,
                             9.995,
                             1.005,
                             2.675,
                             1e-5,
                             5e-5,
                             12.3456,
                             1e15 + 0.5,
                             1e16,
                             1e20,
                             1e22,
                             1e23,
                             1e300,
                             1.7e308,
                             std::numeric_limits<double>::max(),
                             0.0,
                             1e-300,
                             2.2250738585072014e-308,
                             std::numeric_limits<double>::denorm_min()}) {
    for (std::size_t places = 0; places <= 20; ++places) {
      ExpectSameAround(value, Placeholders(places));
    }
    ExpectSameAround(value, kPercentPattern);
  }
}

// What the fuzzer draws: the bits of any double, and the same with the low bits cleared, which
// gives values with few binary places and so the ties.
TEST(FormatPatternFast, RandomDoublesAsTheFuzzerDrawsThem) {
  std::mt19937_64 random(20261222);
  // Keeps the sign, the exponent and the top 8 of the 52 fraction bits.
  constexpr std::uint64_t kCoarseMask = ~((std::uint64_t{1} << 44) - 1);
  for (int k = 0; k < 20000; ++k) {
    // The bits may also form an infinity or a NaN, which takes the same comparison.
    const std::uint64_t bits = random();
    const std::size_t places = random() % 21;
    for (const double value :
         {std::bit_cast<double>(bits), std::bit_cast<double>(bits & kCoarseMask)}) {
      ExpectSameAsReference(value, kThresholdPattern);
      ExpectSameAsReference(value, kIndexPattern, ",");
      ExpectSameAsReference(value, kPercentPattern);
      ExpectSameAsReference(value, Placeholders(places), "\xd9\xab");
    }
  }
  // Values of the displays' own size: magnitudes up to 1000 with up to 12 binary places.
  std::uniform_int_distribution<std::int64_t> mantissa(-4096000, 4096000);
  for (int k = 0; k < 20000; ++k) {
    // Scaling by 2^-12 is exact, so real ties are drawn: an odd multiple of 128 is one at four
    // places (128 / 4096 = 0.03125), an odd multiple of 512 one at two.
    const double value = std::ldexp(static_cast<double>(mantissa(random)), -12);
    ExpectSameAsReference(value, kThresholdPattern);
    ExpectSameAsReference(value, kIndexPattern);
  }
}

}  // namespace
}  // namespace kalvestro
