#pragma once

#include <span>
#include <vector>

#include "arith/outcomes.h"

namespace kalvestro {

// Bit for bit what DetectionPercent gives for CalcState{q, d[i]} (pRaw aside), in input order: one
// lookup in the table of partial sums per point.
std::vector<Calculation> SweepDetectionPercent(double q, std::span<const double> d);

// The same, each point's value and outcome written to values[i] and outcomes[i] (each as long as
// d), as the page's heap holds them: no vector between.
void SweepDetectionPercent(double q, std::span<const double> d, std::span<double> values,
                           std::span<CalcOutcome> outcomes);

}  // namespace kalvestro
