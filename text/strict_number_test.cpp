/*
 * Tests ReadStrictNumber by table: one parameterised body runs over a suite of accepted texts and
 * a suite of refused ones. The fault is compared in every case but the value only where no fault
 * is expected, so the 0 in a refused row is a filler that nothing checks.
 */
#include "text/strict_number.h"

#include <gtest/gtest.h>

#include <string_view>

namespace kalvestro {
namespace {

struct ReadCase {
  std::string_view text;
  NumberFault fault;
  double value;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in ReadCase's namespace. The
// quotes keep "10 " and the empty text recognisable in a failure message.
void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

class StrictNumberTest : public testing::TestWithParam<ReadCase> {};

TEST_P(StrictNumberTest, ReadsTheWholeTextOrRefusesIt) {
  const StrictNumber got = ReadStrictNumber(GetParam().text);
  EXPECT_EQ(got.fault, GetParam().fault);
  if (GetParam().fault == NumberFault::None) {
    // Exact equality on purpose: "0.1" must give the very double the compiler makes of 0.1. As -0
    // == 0, the "-0" row passes with either sign.
    EXPECT_EQ(got.value, GetParam().value);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Accepted, StrictNumberTest,
    testing::Values(ReadCase{"10", NumberFault::None, 10}, ReadCase{"-20", NumberFault::None, -20},
                    ReadCase{"+1000", NumberFault::None, 1000},
                    ReadCase{"0.1", NumberFault::None, 0.1}, ReadCase{".5", NumberFault::None, 0.5},
                    ReadCase{"5.", NumberFault::None, 5}, ReadCase{"1e3", NumberFault::None, 1000},
                    ReadCase{"2.5E-2", NumberFault::None, 0.025},
                    ReadCase{"-0", NumberFault::None, 0}));

INSTANTIATE_TEST_SUITE_P(
    Refused, StrictNumberTest,
    testing::Values(
        ReadCase{"", NumberFault::NotANumber, 0}, ReadCase{"10x", NumberFault::NotANumber, 0},
        ReadCase{"1,5", NumberFault::NotANumber, 0}, ReadCase{" 10", NumberFault::NotANumber, 0},
        ReadCase{"10 ", NumberFault::NotANumber, 0}, ReadCase{"1.2.3", NumberFault::NotANumber, 0},
        ReadCase{"+-1", NumberFault::NotANumber, 0}, ReadCase{"++1", NumberFault::NotANumber, 0},
        ReadCase{"0x10", NumberFault::NotANumber, 0}, ReadCase{"&H10", NumberFault::NotANumber, 0},
        ReadCase{"1e", NumberFault::NotANumber, 0}, ReadCase{"1e400", NumberFault::OutOfRange, 0},
        ReadCase{"1e-400", NumberFault::OutOfRange, 0}, ReadCase{"inf", NumberFault::NotFinite, 0},
        ReadCase{"-infinity", NumberFault::NotFinite, 0},
        ReadCase{"nan", NumberFault::NotFinite, 0}));

}  // namespace
}  // namespace kalvestro
