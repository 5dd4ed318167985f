#pragma once

#include "arith/double_double.h"

namespace kalvestro {

// Natural logarithms from plain IEEE double arithmetic, the same bits on every machine.

inline constexpr DoubleDouble kLn2 = {0x1.62e42fefa39efp-1, 0x1.abc9e3b39803fp-56};
// RoughLog's mantissas lie in [sqrt(1/2), sqrt 2).
inline constexpr double kRoughLogSqrtHalf = 0x1.6a09e667f3bcdp-1;

// ln x for a positive finite x (subnormals included), within a few ulps: a starting point for
// the iterations that need one.
double RoughLog(double x);

// ln(m * 2^exponent) for a positive double-double m, with an absolute error below 2^-100 plus
// 2^-104 |exponent + the binary exponent of m|.
DoubleDouble Log(DoubleDouble m, int exponent);

}  // namespace kalvestro
