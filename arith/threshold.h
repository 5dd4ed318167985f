#pragma once

#include "arith/calc_state.h"
#include "arith/outcomes.h"

namespace kalvestro {

// The largest p(FA), in percent, that the search takes.
inline constexpr double kLargestPfa = 49.5;

// A p(FA) in percent that the threshold search takes: above 0, up to the largest (NaN is none).
inline bool SearchTakesPfa(double pfa) {
  return pfa > 0 && pfa <= kLargestPfa;
}

// Finds the first point of the 0.01 grid from 0 to 3 where the estimated normal tail, in percent,
// drops below pfa, and stores it in state.q. When no point qualifies, q is the first grid value
// past 3. A pfa of 0 (or NaN) or above 49.5 leaves state.q alone.
SearchOutcome SearchThreshold(double pfa, CalcState& state);

}  // namespace kalvestro
