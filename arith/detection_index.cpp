#include "arith/detection_index.h"

#include <cmath>

#include "arith/correctly_rounded_power.h"

namespace kalvestro {

Calculation DetectionIndex(double bw, double rc, double snrDb) {
  if (bw == 0 || rc == 0) {
    return {CalcOutcome::Skipped, 0.0};
  }
  double t = 2 * bw;
  t = t * rc;
  // The fourth power of the amplitude ratio, rounded once: squaring twice rounds differently.
  const double amplitude = PowerOfTen(snrDb / 20);
  const double d = t * FourthPowerOf(amplitude);
  if (!std::isfinite(d)) {
    return {CalcOutcome::Skipped, 0.0};
  }
  return {CalcOutcome::Computed, d};
}

}  // namespace kalvestro
