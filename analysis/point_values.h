#pragma once

#include <limits>

#include "arith/outcomes.h"
#include "arith/threshold.h"

namespace kalvestro {

// A point's values as tables, charts and arrays carry them: plain doubles, NaN for a value the
// window leaves blank.

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

inline double ValueOrNaN(Calculation calculation) {
  return calculation.outcome == CalcOutcome::Computed ? calculation.value : kNaN;
}

// A p(FA) in percent that the threshold search takes: above 0, up to the largest (NaN is none).
inline bool SearchTakesPfa(double pfa) {
  return pfa > 0 && pfa <= kLargestPfa;
}

}  // namespace kalvestro
