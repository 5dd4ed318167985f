#pragma once

#include <cstddef>
#include <span>

#include "analysis/lane_set.h"

namespace kalvestro {

// ValueOrNaN(DetectionIndex(bw[i], rc[i], snrDb[i])) for every point, bit for bit; bw and rc hold
// one value for every point or one per point. lanes picks the instructions (the tests and
// benchmarks try each); every set gives the same bits. Returns how many points the lanes left in
// doubt and the scalar code worked out one by one (the leftovers past the last full lanes
// included).
std::size_t DetectionIndices(std::span<const double> bw, std::span<const double> rc,
                             std::span<const double> snrDb, std::span<double> d,
                             LaneSet lanes = WidestLaneSet());

}  // namespace kalvestro
