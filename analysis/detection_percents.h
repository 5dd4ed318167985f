#pragma once

#include <span>

#include "analysis/lane_set.h"

namespace kalvestro {

// DetectionPercentAt(q[i], d[i]) for every point, bit for bit, NaN where it is Skipped; q holds
// one value for every point or one per point. lanes picks the instructions (the tests and
// benchmarks try each); every set gives the same bits.
void DetectionPercents(std::span<const double> q, std::span<const double> d, std::span<double> p,
                       LaneSet lanes = WidestLaneSet());

}  // namespace kalvestro
