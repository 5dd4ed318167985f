/*
 * Builds a fresh sum per call, extended to upper before Erf reads it.
 */
#include "arith/erf_estimate.h"

#include "arith/rectangle_sum.h"

namespace kalvestro {

double ErfEstimate(double upper, double piValue) {
  RectangleSum sum;
  sum.ExtendTo(upper);
  return sum.Erf(piValue);
}

}  // namespace kalvestro
