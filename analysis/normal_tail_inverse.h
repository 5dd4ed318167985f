#pragma once

#include "analysis/normal_tail.h"
#include "arith/double_double.h"

namespace kalvestro {

// The point x whose tail T(x) = 50 erfc(x / sqrt 2) is pPercent, 0 < pPercent < 100, as a
// double-double. From a rational first guess, two Newton steps: the first with the fast tail,
// the last with the precision asked, after which the point's error is that of the tail it solves
// (about its relative error times the Mills ratio, below 1.26): the guess's error, below
// 5e-8, is squared twice. No division of the percentage by 100 comes before a logarithm, so
// the smallest subnormal percentage still has its point (about 38.587).
DoubleDouble PointOfTail(double pPercent, TailPrecision last);

}  // namespace kalvestro
