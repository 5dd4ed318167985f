/*
 * Adds terms up to a bound; the factor 2 / sqrt(pi) is applied only on reading.
 */
#include "arith/rectangle_sum.h"

#include <cmath>

namespace kalvestro {

void RectangleSum::ExtendTo(double upper) {
  while (!settled_ && abscissa_ <= upper) {
    Step();
  }
}

double RectangleSum::Erf(double piValue) const {
  return (2 / std::sqrt(piValue)) * sum_;
}

}  // namespace kalvestro
