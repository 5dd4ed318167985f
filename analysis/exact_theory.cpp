#include "analysis/exact_theory.h"

#include <cmath>
#include <limits>

#include "analysis/natural_log.h"
#include "analysis/normal_tail.h"
#include "analysis/normal_tail_inverse.h"
#include "arith/double_double.h"

namespace kalvestro {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr DoubleDouble kDecibelsPerNeper = {0x1.15f2ced384f29p+1, -0x1.02bea6b55233cp-54};

bool IsPercentage(double p) {
  return p > 0 && p < 100;
}

// q_FA - q_D, or NaN when no signal is needed or either percentage is out of reach. Both points
// carry the accurate tail's precision, so that their difference keeps its digits unless they
// nearly meet.
DoubleDouble RequiredAmplitude(double pfaPercent, double pdPercent) {
  if (!IsPercentage(pfaPercent) || !IsPercentage(pdPercent) || !(pdPercent > pfaPercent)) {
    return {kNaN, 0.0};
  }
  const DoubleDouble amplitude = Subtract(PointOfTail(pfaPercent, TailPrecision::kAccurate),
                                          PointOfTail(pdPercent, TailPrecision::kAccurate));
  return amplitude.hi > 0 ? amplitude : DoubleDouble{kNaN, 0.0};
}

double IndexOf(DoubleDouble amplitude) {
  return Multiply(amplitude, amplitude).hi;
}

// Whether 2 bw rc is a positive finite number.
bool IsIndexScale(double bw, double rc) {
  const double product = 2 * bw * rc;
  return product > 0 && std::isfinite(product);
}

// d = 2 bw rc (S/N)^2 with S/N = 10^(snrDb / 10): snrDb = 5 log10(amplitude^2 / (2 bw rc)), the
// product taken exactly with its binary exponents apart.
double SnrDbOf(DoubleDouble amplitude, double bw, double rc) {
  if (std::isnan(amplitude.hi)) {
    return kNaN;
  }
  int bwExponent = 0;
  int rcExponent = 0;
  const double bwMantissa = std::frexp(bw, &bwExponent);
  const double rcMantissa = std::frexp(rc, &rcExponent);
  const DoubleDouble mantissas = TwoProduct(2 * bwMantissa, rcMantissa);
  const DoubleDouble ratio = Divide(Multiply(amplitude, amplitude), mantissas);
  return Multiply(Log(ratio, -bwExponent - rcExponent), kDecibelsPerNeper).hi;
}

}  // namespace

double ExactTailPercent(double q) {
  return TailPercent({q, 0.0}, TailPrecision::kFast);
}

double ExactThreshold(double pfaPercent) {
  if (!IsPercentage(pfaPercent)) {
    return kNaN;
  }
  return PointOfTail(pfaPercent, TailPrecision::kFast).hi;
}

double ExactDetectionPercent(double q, double d) {
  if (std::isnan(q) || !(d >= 0)) {
    return kNaN;
  }
  if (std::isinf(q) || std::isinf(d)) {
    return TailPercent({q - d, 0.0}, TailPrecision::kFast);
  }
  const DoubleDouble amplitude = Sqrt({d, 0.0});
  return TailPercent(Add(TwoSum(q, -amplitude.hi), -amplitude.lo), TailPrecision::kFast);
}

// The exact p(D) is the tail above q - sqrt(d), so sqrt(d) is the distance between the thresholds
// of p(FA) and of p(D).
double ExactRequiredIndex(double pfaPercent, double pdPercent) {
  return IndexOf(RequiredAmplitude(pfaPercent, pdPercent));
}

double ExactRequiredSnrDb(double pfaPercent, double bw, double rc, double pdPercent) {
  if (!IsIndexScale(bw, rc)) {
    return kNaN;
  }
  return SnrDbOf(RequiredAmplitude(pfaPercent, pdPercent), bw, rc);
}

ExactRequirement SolveExactRequirement(double pfaPercent, double bw, double rc, double pdPercent) {
  const DoubleDouble amplitude = RequiredAmplitude(pfaPercent, pdPercent);
  return {ExactThreshold(pfaPercent), IndexOf(amplitude),
          IsIndexScale(bw, rc) ? SnrDbOf(amplitude, bw, rc) : kNaN};
}

}  // namespace kalvestro
