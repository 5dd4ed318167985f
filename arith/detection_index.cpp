#include "arith/detection_index.h"

#include <cmath>

namespace kalvestro {

Calculation DetectionIndex(double bw, double rc, double snrDb) {
  if (bw == 0 || rc == 0) {
    return {CalcOutcome::Skipped, 0.0};
  }
  double t = 2 * bw;
  t = t * rc;
  // The fourth power of the amplitude ratio, through pow: squaring twice rounds differently.
  const double amplitude = std::pow(10.0, snrDb / 20);
  const double d = t * std::pow(amplitude, 4);
  if (!std::isfinite(d)) {
    return {CalcOutcome::Skipped, 0.0};
  }
  return {CalcOutcome::Computed, d};
}

}  // namespace kalvestro
