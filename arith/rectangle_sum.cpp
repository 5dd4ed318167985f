#include "arith/rectangle_sum.h"

#include <cmath>

namespace kalvestro {
namespace {

constexpr double kStep = 0.0001;
// A nine-decimal e taken as the base of a power, not exp(): the shown results carry its error.
constexpr double kBase = 2.718281828;

}  // namespace

void RectangleSum::ExtendTo(double upper) {
  while (!settled_ && abscissa_ <= upper) {
    const double term = std::pow(kBase, -std::pow(abscissa_, 2));
    const double next = sum_ + term * kStep;
    // The terms only shrink, and a sum that absorbed one term absorbs every smaller one: stopping
    // here gives the same sum, bit for bit, for any bound, infinity included.
    if (next == sum_) {
      settled_ = true;
      return;
    }
    sum_ = next;
    // The abscissa accumulates the step, rounding included; k * kStep would give other abscissae.
    abscissa_ = abscissa_ + kStep;
  }
}

double RectangleSum::Erf(double piValue) const {
  return (2 / std::sqrt(piValue)) * sum_;
}

}  // namespace kalvestro
