#include "analysis/exact_theory.h"

#include <boost/math/policies/policy.hpp>
#include <boost/math/special_functions/erf.hpp>
#include <cmath>
#include <limits>

namespace kalvestro {
namespace {

namespace policies = boost::math::policies;

// Out-of-range arguments are answered here, before the library is called; its own error handling
// must never throw from a calculator.
using Quiet = policies::policy<policies::domain_error<policies::ignore_error>,
                               policies::pole_error<policies::ignore_error>,
                               policies::overflow_error<policies::ignore_error>,
                               policies::evaluation_error<policies::ignore_error>>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double UpperTailPercent(double x) {
  return 50 * boost::math::erfc(x / std::sqrt(2.0), Quiet());
}

// The q whose exact tail is pPercent, for 0 < pPercent < 100. Above 50 % the tail's complement,
// exact there, gives it without the loss of 2 - pPercent / 50 near 2.
double PointOfTail(double pPercent) {
  return pPercent > 50 ? -ExactThreshold(100 - pPercent) : ExactThreshold(pPercent);
}

// q_FA - q_D, or NaN when no signal is needed or pdPercent is out of reach.
double RequiredAmplitude(double pfaPercent, double pdPercent) {
  if (!(pdPercent > pfaPercent) || !(pdPercent < 100)) {
    return kNaN;
  }
  const double amplitude = ExactThreshold(pfaPercent) - PointOfTail(pdPercent);
  return amplitude > 0 ? amplitude : kNaN;
}

}  // namespace

double ExactTailPercent(double q) {
  if (std::isnan(q)) {
    return kNaN;
  }
  return UpperTailPercent(q);
}

double ExactThreshold(double pfaPercent) {
  if (!(pfaPercent > 0 && pfaPercent < 100)) {
    return kNaN;
  }
  return std::sqrt(2.0) * boost::math::erfc_inv(pfaPercent / 50, Quiet());
}

double ExactDetectionPercent(double q, double d) {
  if (std::isnan(q) || !(d >= 0)) {
    return kNaN;
  }
  return UpperTailPercent(q - std::sqrt(d));
}

// The exact p(D) is the tail above q - sqrt(d), so sqrt(d) is the distance between the thresholds
// of p(FA) and of p(D).
double ExactRequiredIndex(double pfaPercent, double pdPercent) {
  const double amplitude = RequiredAmplitude(pfaPercent, pdPercent);
  return amplitude * amplitude;
}

double ExactRequiredSnrDb(double pfaPercent, double bw, double rc, double pdPercent) {
  const double product = 2 * bw * rc;
  if (!(product > 0) || !std::isfinite(product)) {
    return kNaN;
  }
  const double amplitude = RequiredAmplitude(pfaPercent, pdPercent);
  if (std::isnan(amplitude)) {
    return kNaN;
  }
  // d = product * (S/N)^2 with S/N = 10^(snrDb / 10).
  return 10 * std::log10(amplitude) - 5 * std::log10(product);
}

}  // namespace kalvestro
