#pragma once

// The powers the calculator's numbers are made of, each correctly rounded: the double nearest to
// the exact power of the given doubles, ties to even, as IEEE 754 recommends for pow. The C
// libraries' pow is not correctly rounded and differs between them (and glibc's between CPUs with
// and without fused multiply-add); these give the same bits everywhere.

namespace kalvestro {

// The nine-decimal e that the rectangle sum takes as the base of a power.
inline constexpr double kNineDecimalE = 2.718281828;

// pow(x, 2): the IEEE product x * x is already its correct rounding.
inline double SquareOf(double x) {
  return x * x;
}

// pow(x, 4): a double-double power where its error bound decides the rounding, else the exact
// 212-bit power of x's integer significand rounded once.
double FourthPowerOf(double x);

// pow(10, y) and pow(kNineDecimalE, y).
double PowerOfTen(double y);
double PowerOfNineDecimalE(double y);

}  // namespace kalvestro
