/*
 * Checks ReadNumber against tables of texts and the exact doubles they must read as. One
 * parameterised test body serves every table: each instantiation hands it a group of ReadCases, so
 * a new case is one more entry in a group. The sign of a zero has a test of its own, since
 * equality cannot see it.
 */
#include "text/read_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <string>

namespace kalvestro {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct ReadCase {
  // A std::string and not a C string, so that a case can hold a NUL byte and keep its length.
  std::string text;
  double expected;
};

// GoogleTest calls this to show a case; the cut at 40 characters keeps texts of up to a million
// out of the output, and 17 digits tell any two doubles apart.
void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << '"' << (c.text.size() > 40 ? c.text.substr(0, 40) + "..." : c.text) << "\" -> "
      << std::setprecision(17) << c.expected;
}

class ReadNumberTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadNumberTest, ReadsTheNumberAtTheStart) {
  // Compares without a tolerance, so a result one unit in the last place off fails; equal
  // infinities compare equal.
  EXPECT_EQ(ReadNumber(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Plain, ReadNumberTest,
                         testing::Values(ReadCase{"", 0}, ReadCase{"12.5", 12.5},
                                         ReadCase{"-3", -3}, ReadCase{"007", 7},
                                         ReadCase{".5", 0.5}, ReadCase{"5.", 5}, ReadCase{"+5", 5},
                                         ReadCase{"0.1", 0.1}, ReadCase{"49.5", 49.5},
                                         ReadCase{"-20", -20}));

// Whatever cannot continue the number ends it; no digit before that point reads as 0.
INSTANTIATE_TEST_SUITE_P(Lenient, ReadNumberTest,
                         testing::Values(ReadCase{"1 0", 10}, ReadCase{" \t-\n3 ", -3},
                                         ReadCase{"1.2.3", 1.2}, ReadCase{"5-3", 5},
                                         ReadCase{"-", 0}, ReadCase{".", 0}, ReadCase{"1,5", 1},
                                         ReadCase{"+-5", 0}, ReadCase{"--5", 0}, ReadCase{"\r5", 0},
                                         ReadCase{"12abc", 12}, ReadCase{"abc12", 0},
                                         ReadCase{"nan", 0}, ReadCase{"inf", 0},
                                         ReadCase{"-infinity", 0}, ReadCase{"0x10", 0},
                                         ReadCase{std::string("1\0"
                                                              "5",
                                                              3),
                                                  1},
                                         ReadCase{"\xff"
                                                  "5",
                                                  0},
                                         ReadCase{"5\xc3", 5},
                                         ReadCase{"4\xc2\xa0"
                                                  "2",
                                                  4}));

// An exponent without digits counts as 0, so "1E+" is 1. ".E5" has no digits before the exponent
// and reads as 0 whatever follows.
INSTANTIATE_TEST_SUITE_P(Exponent, ReadNumberTest,
                         testing::Values(ReadCase{"1.5E3", 1500}, ReadCase{"2d-1", 0.2},
                                         ReadCase{"1e+2", 100}, ReadCase{"3D2", 300},
                                         ReadCase{"1 e 2", 100}, ReadCase{"1E", 1},
                                         ReadCase{"1E+", 1}, ReadCase{"1e-x", 1},
                                         ReadCase{"1E2.5", 100}, ReadCase{".E5", 0},
                                         ReadCase{"0e999999999999", 0}));

// 1E400 has magnitude 401, above the reader's limit of 310, and gives infinity without a
// conversion; 1.8e308 has magnitude 309 and passes that limit, so its infinity comes from the
// conversion's range error.
INSTANTIATE_TEST_SUITE_P(
    Range, ReadNumberTest,
    testing::Values(ReadCase{"1E400", kInf}, ReadCase{"-1E400", -kInf}, ReadCase{"1.8e308", kInf},
                    ReadCase{"1.7976931348623157e308", 1.7976931348623157e308},
                    ReadCase{"1e99999999999999999999999", kInf}, ReadCase{"1e-400", 0},
                    ReadCase{"-1e-99999999999999999999999", 0},
                    ReadCase{"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min()},
                    ReadCase{"2.2250738585072014e-308", std::numeric_limits<double>::min()}));

// Correct rounding, however many digits: 2^53 + 1 is a tie, and any digit after it breaks it.
INSTANTIATE_TEST_SUITE_P(
    Rounding, ReadNumberTest,
    testing::Values(ReadCase{"9007199254740993", 9007199254740992.0},
                    ReadCase{"9007199254740993." + std::string(5000, '0') + "1",
                             9007199254740994.0},
                    ReadCase{"0.1000000000000000055511151231257827021181583404541015625", 0.1},
                    ReadCase{"0.3", 0.3}));

// Digit count and exponent must be combined before the range is judged: after "0." and 100000
// zeros, a 1 with exponent 100001 has magnitude 1 - 100001 + 100001 = 1, and 0.1 x 10^1 is 1.
INSTANTIATE_TEST_SUITE_P(Huge, ReadNumberTest,
                         testing::Values(ReadCase{std::string(100000, '9'), kInf},
                                         ReadCase{std::string(100000, '.'), 0},
                                         ReadCase{std::string(100000, '-'), 0},
                                         ReadCase{"0." + std::string(100000, '0') + "1e100001", 1},
                                         ReadCase{"1" + std::string(100000, '0') + "e-100000", 1},
                                         ReadCase{std::string(1 << 20, ' ') + "7", 7},
                                         ReadCase{"0." + std::string(100000, '0') + "1", 0}));

// Leading zeros do not count towards the limit of 256 hex digits, so 100000 of them before 777
// still give 7 x 64 + 7 x 8 + 7 = 511, while 400 octal sevens make 1200 bits, or 300 hex digits,
// and overflow. A sign before '&' leads to the decimal reading, which finds no digits, so "-&H1"
// is 0.
INSTANTIATE_TEST_SUITE_P(
    Based, ReadNumberTest,
    testing::Values(ReadCase{"&HFF", 255}, ReadCase{"&hff", 255}, ReadCase{"&O17", 15},
                    ReadCase{"&o17", 15}, ReadCase{"&H", 0}, ReadCase{"&O", 0},
                    ReadCase{"& H F F", 255}, ReadCase{"&HFFG1", 255}, ReadCase{"&O78", 7},
                    ReadCase{"&H1.5", 1}, ReadCase{"&X1", 0}, ReadCase{"&", 0}, ReadCase{"-&H1", 0},
                    ReadCase{"&H10000000000000000", 18446744073709551616.0},
                    ReadCase{"&O1" + std::string(30, '0'), std::ldexp(1.0, 90)},
                    ReadCase{"&O" + std::string(100000, '0') + "777", 511},
                    ReadCase{"&H" + std::string(300, 'F'), kInf},
                    ReadCase{"&O" + std::string(400, '7'), kInf}));

TEST(ReadNumberZero, IsNeverNegative) {
  // The texts reach zero in different ways: no non-zero digit, a magnitude of -399 below the limit
  // of -330, and no digit at all.
  for (const char* text : {"-0", "-0.000", "-1e-400", "-"}) {
    EXPECT_FALSE(std::signbit(ReadNumber(text))) << text;
  }
}

}  // namespace
}  // namespace kalvestro
