#include "arith/double_double.h"

#include <limits>

#include "arith/quick_exp.h"

namespace kalvestro {
namespace {

using namespace exp_constants;

// Beyond this |x| no e^x is near the doubles, and k * C1 stays exact (|k| < 2^17).
constexpr double kLargestReducedArgument = 1400.0;

// e^r for |r| <= 0.0055 by its Taylor polynomial of degree 11, in Horner's form.
//
// Error (u = 2^-53): the truncation is below r^12 / 12! * e^r < 2^-119. The degrees 8 to 11 in
// doubles contribute below 2^-126. Each double-double step s = c + r * s' (degrees 7 down to 2)
// errs by at most 3u^2 (the sum) + u^2 (the constant) + 7u^2 * |r s'| / |s|, which the next steps
// shrink by |r| < 2^-7.5; the last two steps add 1 with a relative error of 2u^2 each, the
// product before them contributing 7u^2 * 0.0055. In all below 2.1u^2.
DoubleDouble ExpOfSmall(DoubleDouble r) {
  const double x = r.hi;
  const double high =
      kInverseFactorial8 +
      x * (kInverseFactorial9 + x * (kInverseFactorial10 + x * kInverseFactorial11));
  DoubleDouble s = Add(kInverseFactorial[7], Multiply(r, high));
  for (int n = 6; n >= 2; --n) {
    s = Add(kInverseFactorial[n], Multiply(s, r));
  }
  s = Add(Multiply(s, r), 1.0);
  return Add(Multiply(s, r), 1.0);
}

}  // namespace

// Error of the result: the polynomial's 2.1u^2, the table's u^2 and the final product's 7u^2,
// together below 10.2u^2 < 2^-102.6 (the reduced argument's own error is ExpScaled's concern).
ScaledDoubleDouble ExpReduced(int k, DoubleDouble r) {
  const int j = k & 63;
  const int exponent = (k - j) / 64;
  return {Multiply(kTwoToJBy64[j], ExpOfSmall(r)), exponent};
}

// 2^(j / 16) is the table's 2^(4j / 64), a double-double (2^-106). 1 + r + r^2 / 2 is summed in
// double-doubles (a few 2^-104); the cube and beyond, below 1.7e-6 of the sum, in doubles over r's
// high part (Horner of positive decreasing terms, below 6u of them: 2^-69.6), up to the eighth
// power (the ninth and beyond: below 2^-68.2). In all below 2^-67.5.
ScaledDoubleDouble ExpReducedFast(int k, DoubleDouble r) {
  const double x = r.hi;
  double cube = kInverseFactorial8;
  for (int n = 7; n >= 3; --n) {
    cube = cube * x + kInverseFactorial[n].hi;
  }
  cube *= x * x * x;
  const DoubleDouble square = Multiply(r, r);
  const DoubleDouble sum = Add(Add(Add(DoubleDouble{square.hi / 2, square.lo / 2}, cube), r), 1.0);
  const int j = k & 15;
  return {Multiply(kTwoToJBy64[4 * j], sum), (k - j) / 16};
}

// The reduction x - k * ln2 / 64: x.hi - k * C1 and k * C2 are exact double-doubles, k * C3 errs by
// at most 2^-53 * 2^17 * 2^-84 = 2^-120, the constant by 2^17 * 2^-138, and the three sums by 2u^2
// of a reduced argument below 0.0056 each. The absolute error of r, which is the relative error
// it causes in e^r, stays below 0.04u^2: with ExpReduced's 10.2u^2, below 10.3u^2 < 2^-102.6.
ScaledDoubleDouble ExpScaled(DoubleDouble x) {
  if (std::isnan(x.hi)) {
    return {{x.hi, 0.0}, 0};
  }
  if (x.hi > kLargestReducedArgument) {
    return {{std::numeric_limits<double>::infinity(), 0.0}, 0};
  }
  if (x.hi < -kLargestReducedArgument) {
    return {{0.0, 0.0}, 0};
  }
  const double k = NearestInteger(x.hi * k64ByLn2);
  DoubleDouble r = TwoSum(x.hi, -k * kLn2By64Hi);
  r = Add(r, -k * kLn2By64Mid);
  r = Add(r, x.lo);
  r = Add(r, -k * kLn2By64Lo);
  return ExpReduced(static_cast<int>(k), r);
}

DoubleDouble Exp(DoubleDouble x) {
  const ScaledDoubleDouble e = ExpScaled(x);
  const double hi = std::ldexp(e.mantissa.hi, e.exponent);
  if (!std::isfinite(hi) || hi == 0) {
    return {hi, 0.0};
  }
  return {hi, std::ldexp(e.mantissa.lo, e.exponent)};
}

}  // namespace kalvestro
