#pragma once

namespace kalvestro {

// The values that outlive one command. q is written only by the threshold search, d only by the
// d command, pRaw only by the detection probability.
struct CalcState {
  double q = 0.0;
  double d = 0.0;
  double pRaw = 0.0;
};

}  // namespace kalvestro
