#pragma once

// FourthPowerOf's first try, apart for the many-point kernels, which run it in lanes.

#include "arith/double_double.h"
#include "arith/rounding_decision.h"

namespace kalvestro::fourth_power {

// From 2^-240 to 2^255 the fourth power lies well inside the normal range and the products
// below are exact.
inline constexpr double kSmallestQuick = 0x1p-240;
inline constexpr double kLargestQuick = 0x1p255;
// The relative error of the double-double fourth power below, at most 2^-103.5.
inline constexpr double kQuickBound = 0x1p-102;

// x^4 = (s + e)^2 with s + e = x^2 exactly: s^2 exactly as p, 2se rounded, e^2 left out. The
// errors, each relative to s^2: 2^-105 (2se), 2^-106 (e^2) and 2^-104.4 (the sum into lo), in all
// below 2^-103.5. The rounding is kept where every value within twice the bound rounds alike. For
// x between kSmallestQuick and kLargestQuick.
template <typename T>
[[gnu::always_inline]] inline auto QuickFourthPower(T x) {
  const DoubleDoubleOf<T> square = TwoProduct<T>(x, x);
  const DoubleDoubleOf<T> p = TwoProduct<T>(square.hi, square.hi);
  const T lo = p.lo + (2 * square.hi) * square.lo;
  return DecidedRounding<T>({p.hi, lo}, kQuickBound);
}

}  // namespace kalvestro::fourth_power
