#pragma once

#include <span>
#include <vector>

#include "arith/outcomes.h"

namespace kalvestro {

// The two thresholds of one p(FA): the window's q (NaN where its search refuses the p(FA)) and the
// exact theory's.
struct Thresholds {
  double window;
  double exact;
};

Thresholds ThresholdsFor(double pfa);

// At one p(FA) and d: the window's p(Riv.) at its q, the exact p(D) at the exact q.
struct Detection {
  Calculation pRiv;  // Skipped where the window gives none, a NaN d included
  double pExact;     // NaN where d is NaN or negative
};

Detection DetectionAt(const Thresholds& q, double d);

// The same at one p(FA) for many d, each bit for bit what DetectionAt gives, the p(Riv.) values
// from one sweep.
struct DetectionCurve {
  std::vector<Calculation> pRiv;
  std::vector<double> pExact;
};

DetectionCurve DetectionAlong(const Thresholds& q, std::span<const double> d);

}  // namespace kalvestro
