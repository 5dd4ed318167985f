#pragma once

#include "arith/outcomes.h"

namespace kalvestro {

// d = 2 * bw * rc * (S/N)^2 with S/N = 10^(snrDb / 10). Skipped when bw or rc is 0, and when d is
// not a finite number.
Calculation DetectionIndex(double bw, double rc, double snrDb);

}  // namespace kalvestro
