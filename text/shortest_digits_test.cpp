// The shortest digits of doubles whose shortest text is known: cited values, the ends of the range
// and a tie between two decimals of the same length.
#include "text/shortest_digits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace kalvestro {
namespace {

struct Known {
  double value;
  std::uint64_t significand;
  int exponent;
};

TEST(ShortestDigitsTest, KnownDoublesHaveTheirKnownDigits) {
  const Known cases[] = {
      // One digit where it reads back: 4.9e-324 is a digit longer than needed.
      {std::numeric_limits<double>::denorm_min(), 5, -324},
      {2 * std::numeric_limits<double>::denorm_min(), 1, -323},
      {std::numeric_limits<double>::min(), 22250738585072014, -324},
      {std::numeric_limits<double>::max(), 17976931348623157, 292},
      {std::numeric_limits<double>::epsilon(), 2220446049250313, -31},
      {0.1, 1, -1},
      {0.3, 3, -1},
      {0.1 + 0.2, 30000000000000004, -17},
      {1000, 1, 3},
      {1e23, 1, 23},
      {9007199254740992.0, 9007199254740992, 0},
      // Halfway between ...624.2 and ...624.3: the even one.
      {std::ldexp(1.0, 50) + 0.25, 11258999068426242, -1},
      {-2.5, 25, -1},
  };
  for (const Known& known : cases) {
    const DecimalDigits digits = ShortestDigits(known.value);
    EXPECT_EQ(digits.significand, known.significand) << known.value;
    EXPECT_EQ(digits.exponent, known.exponent) << known.value;
  }
}

}  // namespace
}  // namespace kalvestro
