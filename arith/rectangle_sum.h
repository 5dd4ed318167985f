#pragma once

#include "arith/correctly_rounded_power.h"

namespace kalvestro {

// The step between abscissae.
inline constexpr double kRectangleStep = 0.0001;

// Left-edge rectangle sum of e^(-t^2) from t = 0 with a fixed step. The sum only ever grows, so a
// caller whose bounds increase can extend one sum instead of starting again: after ExtendTo(b) it
// holds exactly what a fresh sum extended to b would hold.
class RectangleSum {
 public:
  RectangleSum() = default;

  // The state a sum reaches once it has added the term at abscissa and holds sum: to continue a
  // sum from a stored step (the next abscissa is abscissa plus the step, rounded as ever).
  static RectangleSum After(double abscissa, double sum) {
    return RectangleSum(abscissa + kRectangleStep, sum);
  }

  // Adds the terms of every abscissa not above upper that is not in the sum yet.
  void ExtendTo(double upper);

  // Adds the term of the next abscissa, or finds that it no longer changes the sum (Settled()).
  // Inline, for a caller that records every step.
  void Step() {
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

  // The estimate of erf at the bound reached so far, for the given value of pi.
  double Erf(double piValue) const;

  // The abscissa whose term comes next, and the sum of the terms before it.
  double Abscissa() const { return abscissa_; }
  double Sum() const { return sum_; }
  bool Settled() const { return settled_; }

 private:
  RectangleSum(double abscissa, double sum) : abscissa_(abscissa), sum_(sum) {}

  double abscissa_ = 0.0;
  double sum_ = 0.0;
  // Set once a term no longer changes the sum: no later term can, so every bound gives this sum.
  bool settled_ = false;
};

}  // namespace kalvestro
