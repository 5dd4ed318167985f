// The 128-bit integers of two halves held against the compiler's own, on a machine that has them.
#include "text/wide_integer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace kalvestro {
namespace {

#ifdef __SIZEOF_INT128__
using Builtin = __int128;
using Unsigned = unsigned __int128;

// The cast to unsigned keeps the two's-complement bits and makes the shift a logical one, so -1
// becomes two halves with every bit set.
WideInteger Wide(Builtin value) {
  const auto bits = static_cast<Unsigned>(value);
  return WideInteger::FromHalves(static_cast<std::uint64_t>(bits >> 64),
                                 static_cast<std::uint64_t>(bits));
}

// Operands of every size: a few bits, 32, 64, up to 127, either sign, and the edges between.
Builtin RandomOperand(std::mt19937_64& random) {
  // At most 127 bits, so a magnitude stays below 2^127 and its negation below cannot overflow.
  const int bits = static_cast<int>(random() % 128);
  const auto magnitude = static_cast<Unsigned>(random()) << 64 | random();
  // Zero bits is a case of its own because a shift by the full 128 is undefined. With bits 3 the
  // shift is 125, which leaves a value from 0 to 7.
  const auto value = static_cast<Builtin>(bits == 0 ? 0 : magnitude >> (128 - bits));
  return random() % 2 ? -value : value;
}

TEST(WideIntegerTest, EveryOperationIsTheBuiltInOne) {
  // The fixed seed draws the same operands on each run, so a failing pair comes back.
  std::mt19937_64 random(128);
  for (int i = 0; i < 200000; ++i) {
    const Builtin a = RandomOperand(random);
    const Builtin b = RandomOperand(random);
    // Wrapping, as the unsigned built-in does.
    const auto ua = static_cast<Unsigned>(a);
    const auto ub = static_cast<Unsigned>(b);
    // Signed overflow is undefined, so the expected value is worked out unsigned, modulo 2^128,
    // and only then cast back.
    ASSERT_EQ(Wide(a) + Wide(b), Wide(static_cast<Builtin>(ua + ub)));
    ASSERT_EQ(Wide(a) - Wide(b), Wide(static_cast<Builtin>(ua - ub)));
    ASSERT_EQ(Wide(a) * Wide(b), Wide(static_cast<Builtin>(ua * ub)));
    ASSERT_EQ(Wide(a) < Wide(b), a < b);
    ASSERT_EQ(Wide(a) == Wide(b), a == b);
    if (b != 0) {
      // Both sides must truncate toward zero, with the remainder taking the dividend's sign: -7 /
      // 2 is -3 and -7 % 2 is -1. Streams have no output for __int128, so a failure shows the
      // operands as rounded doubles.
      ASSERT_EQ(Wide(a) / Wide(b), Wide(a / b))
          << static_cast<double>(a) << " " << static_cast<double>(b);
      ASSERT_EQ(Wide(a) % Wide(b), Wide(a % b));
    }
    const int shift = static_cast<int>(random() % 127);
    // Shifts are compared on non-negative values only.
    const Builtin positive = a < 0 ? -a : a;
    ASSERT_EQ(Wide(positive) >> shift, Wide(positive >> shift));
    // Shifting right first makes room, so the shift back cannot overflow: 13 by 2 gives 3, then
    // 12.
    ASSERT_EQ(Wide(positive >> shift) << shift, Wide((positive >> shift) << shift));
  }
}

TEST(WideIntegerTest, FullProductIsTheBuiltInOne) {
  std::mt19937_64 random(64);
  for (int i = 0; i < 100000; ++i) {
    const std::uint64_t a = random() >> (random() % 64);
    const std::uint64_t b = random() >> (random() % 64);
    // One factor is widened before multiplying; otherwise the product would wrap at 64 bits and
    // its high half would be lost.
    const Unsigned product = static_cast<Unsigned>(a) * b;
    const FullProduct full = MultiplyFull(a, b);
    ASSERT_EQ(full.high, static_cast<std::uint64_t>(product >> 64));
    ASSERT_EQ(full.low, static_cast<std::uint64_t>(product));
  }
}
#endif

// Independent of any wider integer: the decimal expansions of known powers.
TEST(WideIntegerTest, PowersOfTenAndTwoHaveTheirDigits) {
  struct Case {
    WideInteger value;
    const char* digits;
  };
  WideInteger tenTo36 = 1;
  for (int i = 0; i < 36; ++i) {
    tenTo36 *= 10;
  }
  for (const Case& c :
       {Case{WideInteger(1) << 126, "85070591730234615865843651857942052864"},
        Case{tenTo36, "1000000000000000000000000000000000000"},
        Case{-(WideInteger(1) << 100), "-1267650600228229401496703205376"},
        Case{WideInteger(std::uint64_t{18446744073709551615u}) * 3, "55340232221128654845"}}) {
    std::string text;
    const bool negative = c.value < 0;
    // Digits come out lowest first, hence the insertion at the front. The value keeps its sign
    // throughout, so a negative one yields digits of zero or below, each negated on its own: -120
    // gives 0, -2, -1 and the text 120. A zero would leave the text empty, so no case holds one.
    for (WideInteger m = c.value; m != 0; m /= 10) {
      const auto digit = static_cast<int>(m % 10);
      text.insert(text.begin(), static_cast<char>('0' + (digit < 0 ? -digit : digit)));
    }
    EXPECT_EQ((negative ? "-" : "") + text, c.digits);
  }
}

}  // namespace
}  // namespace kalvestro
