#include "analysis/natural_log.h"

#include <cmath>

#include "analysis/binary_scale.h"

namespace kalvestro {

// ln m = 2 atanh(s), s = (m - 1) / (m + 1), |s| <= 0.172 for m in [sqrt(1/2), sqrt 2): the series
// to s^21 leaves below 2^-57 of the sum.
double RoughLog(double x) {
  int exponent = 0;
  double m = FractionAndExponent(x, &exponent);
  if (m < kRoughLogSqrtHalf) {
    m *= 2;
    --exponent;
  }
  const double s = (m - 1) / (m + 1);
  const double s2 = s * s;
  double series = 1.0 / 21;
  for (int k = 19; k >= 1; k -= 2) {
    series = series * s2 + 1.0 / k;
  }
  return 2 * s * series + exponent * kLn2.hi;
}

// One Newton step on e^y = f from y0 = RoughLog(f), f = m scaled to [1/2, 1): with
// e = f e^-y0 - 1 (below 2^-48), ln f = y0 + e - e^2 / 2 + e^3 / 3, the cube's 2^-144 left out,
// the rest within the exponential's and the products' 2^-102 relative.
DoubleDouble Log(DoubleDouble m, int exponent) {
  int binary = 0;
  const double hi = std::frexp(m.hi, &binary);
  const double scale = std::ldexp(1.0, -binary);
  const DoubleDouble f = {hi, m.lo * scale};
  const double y0 = RoughLog(f.hi);
  const DoubleDouble e = Add(Multiply(f, Exp({-y0, 0.0})), -1.0);
  const double correction = e.hi * e.hi * (-0.5 + e.hi / 3);
  DoubleDouble y = Add(Add(e, correction), y0);
  const int total = exponent + binary;
  const DoubleDouble whole = Add(TwoProduct(total, kLn2.hi), total * kLn2.lo);
  return Add(y, whole);
}

}  // namespace kalvestro
