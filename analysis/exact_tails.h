#pragma once

#include <span>

#include "analysis/lane_set.h"
#include "analysis/normal_tail.h"
#include "arith/double_double.h"

namespace kalvestro {

// ExactTailPercent(q[i]) for every point, bit for bit. lanes picks the instructions (the tests and
// benchmarks try each); every set gives the same bits.
void ExactTailPercents(std::span<const double> q, std::span<double> p,
                       LaneSet lanes = WidestLaneSet());

// ExactThreshold(pfa[i]) for every point, bit for bit; pfa holds one value for every point or one
// per point.
void ExactThresholds(std::span<const double> pfa, std::span<double> q,
                     LaneSet lanes = WidestLaneSet());

// ExactDetectionPercent(q[i], d[i]) for every point, bit for bit; q holds one value for every
// point or one per point.
void ExactDetectionPercents(std::span<const double> q, std::span<const double> d,
                            std::span<double> p, LaneSet lanes = WidestLaneSet());

// ExactRequiredSnrDb(pfa[i], bw[i], rc[i], pd[i]) for every point, bit for bit; pfa holds one
// value for every point or one per point.
void ExactRequiredSnrDbs(std::span<const double> pfa, std::span<const double> pd,
                         std::span<const double> bw, std::span<const double> rc,
                         std::span<double> snrDb, LaneSet lanes = WidestLaneSet());

// PointOfTail(p[i], kFast) for every point, 0 < p[i] < 100, bit for bit in both parts; {NaN, 0}
// for the rest.
void FastPointsOfTail(std::span<const double> p, std::span<DoubleDouble> x,
                      LaneSet lanes = WidestLaneSet());

// OuterTailPercent(x[i], kFast) for every point, 0 < x[i].hi < kLastPiece, bit for bit in every
// part: what the functions above round, for the tests, whose roundings would hide most of a
// difference below the fast tail's bound.
void FastOuterTails(std::span<const DoubleDouble> x, std::span<OuterTail> tails,
                    LaneSet lanes = WidestLaneSet());

}  // namespace kalvestro
