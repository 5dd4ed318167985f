/*
 * Climbs the accumulated grid to the first tail strictly below pfa; when none qualifies, it
 * returns the first value past the grid.
 */
#include "arith/plain_threshold.h"

#include <cmath>

#include "arith/erf_estimate.h"
#include "arith/threshold_grid.h"

namespace kalvestro {

double PlainSearchThreshold(double pfa) {
  double q = kGridStart;
  while (q <= kGridLast) {
    if (TailPercent(ErfEstimate(q / std::sqrt(2.0), kThresholdPi)) < pfa) {
      break;
    }
    q = NextGridPoint(q);
  }
  return q;
}

}  // namespace kalvestro
