#pragma once

#include <cmath>
#include <cstdint>

#include "arith/bit_cast.h"

namespace kalvestro {

// std::frexp and std::ldexp(1, exponent) from a double's bits where the value is a normal number,
// the C library's calls elsewhere: the same results, without a call on the common path.

inline constexpr int kExponentBias = 1023;
inline constexpr int kFractionBits = 52;
inline constexpr std::uint64_t kExponentMask = 0x7ff0000000000000;

// x = fraction * 2^exponent with 1/2 <= |fraction| < 1, as std::frexp gives it.
inline double FractionAndExponent(double x, int* exponent) {
  const std::uint64_t bits = BitCast<std::uint64_t>(x);
  const int biased = static_cast<int>((bits & kExponentMask) >> kFractionBits);
  if (biased == 0 || biased == 0x7ff) {
    return std::frexp(x, exponent);
  }
  *exponent = biased - (kExponentBias - 1);
  return BitCast<double>((bits & ~kExponentMask) |
                         (static_cast<std::uint64_t>(kExponentBias - 1) << kFractionBits));
}

// 2^exponent, 0 below the subnormals and infinity above the doubles, as std::ldexp(1, exponent).
inline double PowerOfTwo(int exponent) {
  if (exponent < 1 - kExponentBias || exponent > kExponentBias) {
    return std::ldexp(1.0, exponent);
  }
  return BitCast<double>(static_cast<std::uint64_t>(exponent + kExponentBias) << kFractionBits);
}

}  // namespace kalvestro
