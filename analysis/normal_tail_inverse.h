#pragma once

#include "analysis/normal_tail.h"
#include "arith/double_double.h"

namespace kalvestro {

// The point x whose tail T(x) = 50 erfc(x / sqrt 2) is pPercent, 0 < pPercent < 100, as a
// double-double. From a rational first guess, one Halley step with the fast tail, and with the
// accurate one a Newton step after it, after which the point's error is that of the tail it
// solves (its relative error times the Mills ratio, below 1.26, or times the point near the
// centre). No division of the percentage by 100 comes before a logarithm, so the smallest
// subnormal percentage still has its point (about 38.587).
DoubleDouble PointOfTail(double pPercent, TailPrecision last);

// PointOfTail(pPercent, kAccurate) from PointOfTail(pPercent, kFast), for a caller that finds
// it needs the accurate point after it has the fast one.
DoubleDouble RefinePointOfTail(double pPercent, DoubleDouble fast);

// PointOfTail(pPercent, kFast)'s parts for pPercent <= 50 (above it, the mirror's for 100 -
// pPercent, negated), for a caller that works out the tails itself: the first guess x0, and where
// pPercent is below kTailAtCentralEdge, the step {x0, 0} (the mirror's {x0, -0}) from its fast
// outer tail.
double FirstPointOfUpperTail(double pPercent);
DoubleDouble FastOuterStep(DoubleDouble x, double pPercent, const OuterTail& tail);

}  // namespace kalvestro
