#pragma once

namespace kalvestro {

// Estimate of erf(upper) by the rectangle sum; it lies slightly above erf for small bounds.
double ErfEstimate(double upper, double piValue);

}  // namespace kalvestro
