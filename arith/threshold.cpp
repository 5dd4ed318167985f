#include "arith/threshold.h"

#include <cmath>

#include "arith/rectangle_sum.h"
#include "arith/threshold_grid.h"

namespace kalvestro {

SearchOutcome SearchThreshold(double pfa, CalcState& state) {
  if (pfa == 0 || std::isnan(pfa)) {
    return SearchOutcome::ZeroInput;
  }
  if (pfa > kLargestPfa) {
    return SearchOutcome::AboveLimit;
  }
  // The bounds q / sqrt(2) grow with q, so one running sum serves every candidate and holds at each
  // exactly the sum a fresh estimate would compute.
  RectangleSum sum;
  double q = kGridStart;
  while (q <= kGridLast) {
    sum.ExtendTo(q / std::sqrt(2.0));
    if (TailPercent(sum.Erf(kThresholdPi)) < pfa) {
      break;
    }
    q = NextGridPoint(q);
  }
  state.q = q;
  return SearchOutcome::Searched;
}

}  // namespace kalvestro
