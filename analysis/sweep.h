#pragma once

#include <span>
#include <vector>

#include "arith/outcomes.h"

namespace kalvestro {

// Bit for bit what DetectionPercent gives for CalcState{q, d[i]} (pRaw aside), in input order: one
// lookup in the table of partial sums per point.
std::vector<Calculation> SweepDetectionPercent(double q, std::span<const double> d);

}  // namespace kalvestro
