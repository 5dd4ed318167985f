#pragma once

#include <cstdint>

namespace kalvestro {

// significand x 10^exponent, the significand without trailing zeros.
struct DecimalDigits {
  std::uint64_t significand;
  int exponent;
};

// The decimal of the fewest significant digits that reads back as |value| (rounding to nearest,
// ties to even), of those the nearest to it, of two as near the one with an even last digit: the
// digits std::to_chars(first, last, value) writes. value is finite and not zero.
DecimalDigits ShortestDigits(double value);

}  // namespace kalvestro
