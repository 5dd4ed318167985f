#pragma once

namespace kalvestro {

// The exact normal theory the program's estimates stand beside. Each returns NaN for a NaN input.

// 50 * erfc(q / sqrt(2)): the one-sided tail above q, in percent.
double ExactTailPercent(double q);

// The q whose exact tail is pfaPercent (0 < pfaPercent < 100).
double ExactThreshold(double pfaPercent);

// 50 * erfc((q - sqrt(d)) / sqrt(2)), d >= 0: the exact detection probability, in percent.
double ExactDetectionPercent(double q, double d);

// The continuous Si/Ni, in dB, at which the exact detection probability at the exact threshold of
// pfaPercent is pdPercent.
double ExactRequiredSnrDb(double pfaPercent, double bw, double rc, double pdPercent);

}  // namespace kalvestro
