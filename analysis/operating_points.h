#pragma once

#include <span>
#include <vector>

#include "arith/outcomes.h"

namespace kalvestro {

// One point as the window computes it, with the exact theory beside it.
struct OperatingPoint {
  double pfa;
  double q;  // the window's threshold for pfa
  double snrDb;
  Calculation d;     // DetectionIndex(bw, rc, snrDb)
  Calculation pRiv;  // DetectionPercent at q and d; Skipped when d is
  double pExact;     // ExactDetectionPercent(ExactThreshold(pfa), d); NaN when d is Skipped
};

// One point per pfa and Si/Ni, the Si/Ni varying fastest. Each pfa is searched once and each pfa's
// p(Riv.) values come from one sweep.
std::vector<OperatingPoint> OperatingPoints(std::span<const double> pfas, double bw, double rc,
                                            std::span<const double> snrDb);

}  // namespace kalvestro
