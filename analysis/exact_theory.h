#pragma once

#include "arith/double_double.h"

namespace kalvestro {

// The exact normal theory the program's estimates stand beside: the normal tail and its inverse
// in double-double arithmetic (analysis/normal_tail.h), the same bits on every machine. The tail,
// p(D) and the threshold are within 0.5 + 2^-10 ulp of the true value; the required index and
// Si/Ni within an ulp unless p(FA) and p(D) nearly meet (their points closer than about 2^-35)
// or the Si/Ni is within about 2^-37 dB of 0. Each returns NaN (kNaN's bits, on every machine) for
// a NaN input and never throws.

// 50 * erfc(q / sqrt(2)): the one-sided tail above q, in percent.
double ExactTailPercent(double q);

// The q whose exact tail is pfaPercent; NaN unless 0 < pfaPercent < 100.
double ExactThreshold(double pfaPercent);

// 50 * erfc((q - sqrt(d)) / sqrt(2)): the exact detection probability, in percent; NaN for d < 0.
double ExactDetectionPercent(double q, double d);

// The detection index at which the exact detection probability at the exact threshold of
// pfaPercent is pdPercent: (q_FA - q_D)^2, q_D being the point whose exact tail is pdPercent, taken
// from the complementary tail above 50 % so that it keeps its precision up to 100 %. NaN unless
// 0 < pfaPercent < pdPercent < 100.
double ExactRequiredIndex(double pfaPercent, double pdPercent);

// The continuous Si/Ni, in dB, at which the exact detection probability at the exact threshold of
// pfaPercent is pdPercent. NaN when there is no such Si/Ni: when pdPercent is not above pfaPercent
// (no signal needed, as the program's own requirement has none there), when 2 * bw * rc is not a
// positive finite number, and when either percentage is outside 0 < p < 100.
double ExactRequiredSnrDb(double pfaPercent, double bw, double rc, double pdPercent);

// ExactRequiredSnrDb from the points PointOfTail(pfaPercent, kFast) and PointOfTail(pdPercent,
// kFast) (analysis/normal_tail_inverse.h), for a caller that works them out in lanes; they are read
// only where the percentages have a requirement.
double ExactRequiredSnrDbFrom(double pfaPercent, double bw, double rc, double pdPercent,
                              DoubleDouble fastFa, DoubleDouble fastD);

// ExactThreshold(pfaPercent), ExactRequiredIndex(pfaPercent, pdPercent) and
// ExactRequiredSnrDb(pfaPercent, bw, rc, pdPercent) at once, bit for bit, the two points that the
// last two share solved once.
struct ExactRequirement {
  double q;
  double index;
  double snrDb;
};

ExactRequirement SolveExactRequirement(double pfaPercent, double bw, double rc, double pdPercent);

}  // namespace kalvestro
