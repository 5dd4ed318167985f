/*
 * Runs the threshold search on a local CalcState, so no stored q is touched, and turns any outcome
 * but Searched into NaN.
 */
#include "analysis/window_threshold.h"

#include <limits>

#include "arith/calc_state.h"
#include "arith/threshold.h"

namespace kalvestro {

double WindowThreshold(double pfa) {
  CalcState state;
  return SearchThreshold(pfa, state) == SearchOutcome::Searched
             ? state.q
             : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace kalvestro
