#include "arith/rectangle_sum.h"

#include <cmath>

namespace kalvestro {
namespace {

constexpr double kStep = 0.0001;
// A nine-decimal e taken as the base of a power, not exp(): the shown results carry its error.
constexpr double kBase = 2.718281828;

}  // namespace

void RectangleSum::ExtendTo(double upper) {
  while (abscissa_ <= upper) {
    const double term = std::pow(kBase, -std::pow(abscissa_, 2));
    sum_ = sum_ + term * kStep;
    // The abscissa accumulates the step, rounding included; k * kStep would give other abscissae.
    abscissa_ = abscissa_ + kStep;
  }
}

double RectangleSum::Erf(double piValue) const {
  return (2 / std::sqrt(piValue)) * sum_;
}

}  // namespace kalvestro
