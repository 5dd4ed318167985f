#include "analysis/normal_tail_inverse.h"

#include <cmath>

#include "analysis/binary_scale.h"
#include "analysis/natural_log.h"
#include "analysis/tail_point_constants.h"

namespace kalvestro {
namespace {

using namespace tail_point;

double Guess(double pPercent) {
  if (pPercent < kLowerTailPercent) {
    const double s = std::sqrt(-2 * (RoughLog(pPercent) - kLn100));
    const double num = ((((kC[0] * s + kC[1]) * s + kC[2]) * s + kC[3]) * s + kC[4]) * s + kC[5];
    const double den = (((kD[0] * s + kD[1]) * s + kD[2]) * s + kD[3]) * s + 1;
    return -num / den;
  }
  const double c = (pPercent - 50) / 100;
  const double r = c * c;
  const double num = (((((kA[0] * r + kA[1]) * r + kA[2]) * r + kA[3]) * r + kA[4]) * r + kA[5]);
  const double den = ((((kB[0] * r + kB[1]) * r + kB[2]) * r + kB[3]) * r + kB[4]) * r + 1;
  return -c * num / den;
}

// Near the centre the tail is 50 - D(x), D odd: solve D(x) = 50 - p, exact for p in [25, 75].
// D' is the density (100 / sqrt(2 pi)) e^(-x^2 / 2), D'' = -x D', and a step corrects by the
// residual over D', Newton's, or over D' (1 + x Newton / 2), Halley's, which cubes the error
// instead of squaring it. The density's double precision is ample for a correction already
// below 1e-8 of x.
DoubleDouble CentralStep(DoubleDouble x, double gap, TailPrecision precision, bool halley) {
  const DoubleDouble residual = Add(Negate(CentralPercent(x, precision)), gap);
  const double density = kHundredBySqrtTwoPi * Exp({-x.hi * x.hi / 2, 0.0}).hi;
  const double newton = residual.hi / density;
  return Add(x, halley ? newton / (1 + x.hi * newton / 2) : newton);
}

// ln(1 + e), for the small relative residuals of the steps: a double suffices, the step being
// e times the Mills ratio and e already below 1e-6.
double LogOnePlus(double e) {
  if (std::fabs(e) > kLogOnePlusSeries) {
    return RoughLog(1 + e);
  }
  return e + e * e * (-0.5 + e * (1.0 / 3 - e / 4));
}

// Beyond the centre, on g = ln T - ln p: g' = -1 / R with R the Mills ratio, g'' = (x R - 1) / R^2.
// Newton's step is R g; Halley's divides it by 1 - Newton (x R - 1) / (2 R). ln T is nearly a
// parabola: Newton squares the error times at most 0.4, Halley cubes it. T / p - 1 is T - p, taken
// in double-doubles at p's binary scale, over p.
DoubleDouble OuterStepFrom(DoubleDouble x, double pPercent, const OuterTail& tail, bool halley) {
  int exponent = 0;
  const double p = FractionAndExponent(pPercent, &exponent);
  const double scale = PowerOfTwo(tail.value.exponent - exponent);
  const DoubleDouble t = {tail.value.mantissa.hi * scale, tail.value.mantissa.lo * scale};
  const DoubleDouble excess = Add(t, -p);
  const double mills = tail.scaled * kInverseSqrtTwoPi;
  const double newton = mills * LogOnePlus((excess.hi + excess.lo) / p);
  return Add(x, halley ? newton / (1 - newton * (x.hi * mills - 1) / (2 * mills)) : newton);
}

DoubleDouble OuterStep(DoubleDouble x, double pPercent, TailPrecision precision, bool halley) {
  return OuterStepFrom(x, pPercent, OuterTailPercent(x, precision), halley);
}

// The point of a tail at most 50 %, one step from x: Halley's with the fast tail from the guess
// (5e-8 at most) leaves below 2^-72, Newton's with the accurate tail from there below 2^-140: the
// point is then as accurate as the tail it solves.
DoubleDouble StepToUpperTail(double pPercent, DoubleDouble x, TailPrecision precision) {
  const bool halley = precision == TailPrecision::kFast;
  if (pPercent >= kTailAtCentralEdge) {
    return CentralStep(x, 50 - pPercent, precision, halley);
  }
  return OuterStep(x, pPercent, precision, halley);
}

// Above 50 % the mirror's tail 100 - p is exact.
DoubleDouble StepToTail(double pPercent, DoubleDouble x, TailPrecision precision) {
  return pPercent <= 50 ? StepToUpperTail(pPercent, x, precision)
                        : Negate(StepToUpperTail(100 - pPercent, Negate(x), precision));
}

}  // namespace

double FirstPointOfUpperTail(double pPercent) {
  return Guess(pPercent);
}

DoubleDouble FastOuterStep(DoubleDouble x, double pPercent, const OuterTail& tail) {
  return OuterStepFrom(x, pPercent, tail, true);
}

DoubleDouble PointOfTail(double pPercent, TailPrecision last) {
  const DoubleDouble fast =
      StepToTail(pPercent, {pPercent <= 50 ? Guess(pPercent) : -Guess(100 - pPercent), 0.0},
                 TailPrecision::kFast);
  return last == TailPrecision::kFast ? fast : RefinePointOfTail(pPercent, fast);
}

DoubleDouble RefinePointOfTail(double pPercent, DoubleDouble fast) {
  return StepToTail(pPercent, fast, TailPrecision::kAccurate);
}

}  // namespace kalvestro
