#include "arith/rectangle_sum.h"

#include <cmath>

#include "arith/correctly_rounded_power.h"

namespace kalvestro {

void RectangleSum::ExtendTo(double upper) {
  while (!settled_ && abscissa_ <= upper) {
    // A nine-decimal e taken as the base of a power, not exp(): the shown results carry its error.
    const double term = PowerOfNineDecimalE(-SquareOf(abscissa_));
    const double next = sum_ + term * kRectangleStep;
    // The terms only shrink, and a sum that absorbed one term absorbs every smaller one: stopping
    // here gives the same sum, bit for bit, for any bound, infinity included.
    if (next == sum_) {
      settled_ = true;
      return;
    }
    sum_ = next;
    // The abscissa accumulates the step, rounding included; k times the step gives other abscissae.
    abscissa_ = abscissa_ + kRectangleStep;
  }
}

double RectangleSum::Erf(double piValue) const {
  return (2 / std::sqrt(piValue)) * sum_;
}

}  // namespace kalvestro
