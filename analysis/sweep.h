#pragma once

#include <span>
#include <vector>

#include "arith/outcomes.h"

namespace kalvestro {

// Bit for bit what DetectionPercent gives for CalcState{q, d[i]} (pRaw aside), in input order, for
// about the cost of one estimate at the largest bound plus a sort of the bounds.
std::vector<Calculation> SweepDetectionPercent(double q, std::span<const double> d);

}  // namespace kalvestro
