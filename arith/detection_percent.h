#pragma once

#include "arith/calc_state.h"
#include "arith/outcomes.h"

namespace kalvestro {

// The probability, in percent, that a unit normal of mean sqrt(d) exceeds q, from state.q and
// state.d. Skipped, with state untouched, when d is outside 0 to 40 or q or d is NaN; otherwise
// writes state.pRaw.
Calculation DetectionPercent(CalcState& state);

}  // namespace kalvestro
