#pragma once

// Double-double arithmetic: a value carried as the unevaluated sum hi + lo of two doubles, with
// |lo| <= ulp(hi) / 2, about 106 significant bits. Every operation is plain IEEE double arithmetic
// in round to nearest, without fused multiply-adds (the build forbids contraction), so every
// machine gets the same bits.
//
// u = 2^-53 below. The bounds of Add, Multiply and the mixed forms are those proved by Joldes,
// Muller and Popescu ("Tight and rigorous error bounds for basic building blocks of double-word
// arithmetic", ACM TOMS 44(2), 2017) for the algorithms written here. They hold while nothing
// overflows and no intermediate falls into the subnormal range: in practice for results of
// magnitude between about 2^-969 and 2^995.

#include <cmath>
#include <type_traits>

namespace kalvestro {

// T is double, or several doubles side by side whose operators round each lane as double does
// (the many-point kernels' lanes): the error-free transformations below are written once for both.
template <typename T>
struct DoubleDoubleOf {
  T hi{};
  T lo{};
};
using DoubleDouble = DoubleDoubleOf<double>;

// A value mantissa * 2^exponent with 0.99 < mantissa < 2: the scale is kept apart so that results
// outside the range of doubles lose nothing.
struct ScaledDoubleDouble {
  DoubleDouble mantissa;
  int exponent = 0;
};

// Error-free transformations: hi + lo equals the exact result. T is double unless named (the
// templates over lanes name it), so that any number converts to it.

// Needs |a| >= |b| (or a == 0).
template <typename T = double>
[[gnu::always_inline]] inline DoubleDoubleOf<T> FastTwoSum(std::type_identity_t<T> a,
                                                           std::type_identity_t<T> b) {
  const T s = a + b;
  const T z = s - a;
  return {s, b - z};
}

template <typename T = double>
[[gnu::always_inline]] inline DoubleDoubleOf<T> TwoSum(std::type_identity_t<T> a,
                                                       std::type_identity_t<T> b) {
  const T s = a + b;
  const T bb = s - a;
  const T err = (a - (s - bb)) + (b - bb);
  return {s, err};
}

// Veltkamp's splitting: a == hi + lo with both halves of at most 26 significant bits. Needs
// |a| < 2^995 so that the scaled copy does not overflow.
template <typename T = double>
[[gnu::always_inline]] inline DoubleDoubleOf<T> Split(std::type_identity_t<T> a) {
  constexpr double kSplitter = 134217729.0;  // 2^27 + 1
  const T c = kSplitter * a;
  const T hi = c - (c - a);
  return {hi, a - hi};
}

// Dekker's product: exact while the error term a * b - RN(a * b) is representable, that is while
// |a * b| >= 2^-969 or the product is exact.
template <typename T = double>
[[gnu::always_inline]] inline DoubleDoubleOf<T> TwoProduct(std::type_identity_t<T> a,
                                                           std::type_identity_t<T> b) {
  const T p = a * b;
  const DoubleDoubleOf<T> as = Split<T>(a);
  const DoubleDoubleOf<T> bs = Split<T>(b);
  const T err = ((as.hi * bs.hi - p) + as.hi * bs.lo + as.lo * bs.hi) + as.lo * bs.lo;
  return {p, err};
}

// x rounded to the nearest integer, ties to even, for |x| < 2^51: adding 1.5 * 2^52 leaves no
// fraction bits, and the C library's nearbyint is a call that saves and restores its state.
template <typename T = double>
[[gnu::always_inline]] inline T NearestInteger(std::type_identity_t<T> x) {
  constexpr double kShifter = 0x1.8p52;
  return (x + kShifter) - kShifter;
}

// -x exactly. In lanes, negation is -0 - x, which flips every sign, zeros' included.
template <typename T = double>
[[gnu::always_inline]] inline DoubleDoubleOf<T> Negate(DoubleDoubleOf<T> x) {
  return {-x.hi, -x.lo};
}

// Relative error at most 2u^2.
template <typename T = double>
[[gnu::always_inline]] inline DoubleDoubleOf<T> Add(DoubleDoubleOf<T> x,
                                                    std::type_identity_t<T> y) {
  const DoubleDoubleOf<T> s = TwoSum<T>(x.hi, y);
  return FastTwoSum<T>(s.hi, x.lo + s.lo);
}

// Relative error at most 3u^2 + 13u^3, cancellation included.
template <typename T = double>
[[gnu::always_inline]] inline DoubleDoubleOf<T> Add(DoubleDoubleOf<T> x, DoubleDoubleOf<T> y) {
  const DoubleDoubleOf<T> s = TwoSum<T>(x.hi, y.hi);
  const DoubleDoubleOf<T> t = TwoSum<T>(x.lo, y.lo);
  const DoubleDoubleOf<T> v = FastTwoSum<T>(s.hi, s.lo + t.hi);
  return FastTwoSum<T>(v.hi, t.lo + v.lo);
}

template <typename T = double>
[[gnu::always_inline]] inline DoubleDoubleOf<T> Subtract(DoubleDoubleOf<T> x, DoubleDoubleOf<T> y) {
  return Add<T>(x, Negate<T>(y));
}

// Relative error at most 1.5u^2 + 4u^3.
template <typename T = double>
[[gnu::always_inline]] inline DoubleDoubleOf<T> Multiply(DoubleDoubleOf<T> x,
                                                         std::type_identity_t<T> y) {
  const DoubleDoubleOf<T> c = TwoProduct<T>(x.hi, y);
  const DoubleDoubleOf<T> t = FastTwoSum<T>(c.hi, x.lo * y);
  return FastTwoSum<T>(t.hi, t.lo + c.lo);
}

// Relative error at most 7u^2.
template <typename T = double>
[[gnu::always_inline]] inline DoubleDoubleOf<T> Multiply(DoubleDoubleOf<T> x, DoubleDoubleOf<T> y) {
  const DoubleDoubleOf<T> c = TwoProduct<T>(x.hi, y.hi);
  const T cross = x.hi * y.lo + x.lo * y.hi;
  return FastTwoSum<T>(c.hi, c.lo + cross);
}

// Three quotient digits, each from the remainder left by the ones before, formed with the
// accurate forms above. Relative error below 8u^2: the tests hold it to that against MPFR (their
// worst case is below 2u^2).
inline DoubleDouble Divide(DoubleDouble x, DoubleDouble y) {
  const double q1 = x.hi / y.hi;
  DoubleDouble r = Subtract(x, Multiply(y, q1));
  const double q2 = r.hi / y.hi;
  r = Subtract(r, Multiply(y, q2));
  const double q3 = r.hi / y.hi;
  const DoubleDouble q = FastTwoSum(q1, q2);
  return Add(q, q3);
}

inline DoubleDouble Divide(DoubleDouble x, double y) {
  return Divide(x, DoubleDouble{y, 0.0});
}

// One Newton step from the correctly rounded square root of hi, for x > 0. Relative error below
// 4u^2, held to that by the tests against MPFR (their worst case is below 3u^2). The lanes' root
// is found beside their operators.
template <typename T = double>
[[gnu::always_inline]] inline DoubleDoubleOf<T> SqrtOfPositive(DoubleDoubleOf<T> x) {
  using std::sqrt;
  const T s = sqrt(x.hi);
  const DoubleDoubleOf<T> square = TwoProduct<T>(s, s);
  const T remainder = ((x.hi - square.hi) - square.lo) + x.lo;
  return FastTwoSum<T>(s, remainder / (2 * s));
}

// Needs x >= 0.
inline DoubleDouble Sqrt(DoubleDouble x) {
  if (x.hi <= 0) {
    return {std::sqrt(x.hi), 0.0};
  }
  return SqrtOfPositive(x);
}

// The relative error bound of ExpScaled and ExpReduced, proved in double_double.cpp and checked
// against MPFR by the tests.
inline constexpr double kExpRelativeErrorBound = 0x1p-102;

// e^x for x = x.hi + x.lo, relative error at most kExpRelativeErrorBound for |x| <= 1400 (the
// scale makes overflow and underflow impossible there, and e^x lies far outside the doubles
// beyond). Above it, and for +inf, the mantissa is infinite; below it, and for -inf, zero; NaN
// gives a NaN.
ScaledDoubleDouble ExpScaled(DoubleDouble x);

// e^(k * ln2 / 64 + r) for |r| <= 0.0055, with the same bound: for callers that reduce an
// argument themselves because it is not representable as a double-double (a product such as
// y * ln 10 carried to more bits).
ScaledDoubleDouble ExpReduced(int k, DoubleDouble r);

// The relative error bound of ExpReducedFast, 2^-67.5 (rounded up), proved in double_double.cpp
// and checked against MPFR by the tests.
inline constexpr double kExpFastRelativeErrorBound = 0x1.6a09e667f3bcdp-68;

// e^(k * ln2 / 16 + r) for |r| <= 0.0217 (ln2 / 32 and a reduction's slack), relative error at
// most kExpFastRelativeErrorBound: a coarser reduction and a shorter polynomial than ExpReduced's,
// for results wanted to about 64 bits (the exact theory's fast normal tail, below 2^-63).
ScaledDoubleDouble ExpReducedFast(int k, DoubleDouble r);

// The reduction's constant: ln2 / 64 as C1 + C2 + C3, C1 and C2 with 36 significant bits so that
// k * C1 and k * C2 are exact for |k| < 2^17; |C1 + C2 + C3 - ln2 / 64| < 2^-138.
inline constexpr double kLn2By64Hi = 0x1.62e42fefa0000p-7;
inline constexpr double kLn2By64Mid = 0x1.cf79abc9e0000p-46;
inline constexpr double kLn2By64Lo = 0x1.d9cc01f97b57ap-85;
inline constexpr double k64ByLn2 = 0x1.71547652b82fep+6;

// e^x as a double-double: relative error at most kExpRelativeErrorBound while e^x lies between
// 2^-969 and the largest double; beyond it overflows to {inf, 0}, and below it loses the low
// part gradually with the subnormal range.
DoubleDouble Exp(DoubleDouble x);

}  // namespace kalvestro
