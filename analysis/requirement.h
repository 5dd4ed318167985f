#pragma once

#include "analysis/required_snr.h"
#include "arith/outcomes.h"

namespace kalvestro {

// The Si/Ni a wanted p(Riv.) needs, with the point the window computes there and the exact answer.
struct Requirement {
  double pfa;
  double q;  // the window's threshold for pfa
  double pd;
  SnrRequirement snr;  // RequiredSnrDb with that q
  Calculation d;       // at snr; Skipped when there is no requirement
  Calculation pRiv;    // at q and d; Skipped when d is
  double snrDbExact;   // ExactRequiredSnrDb; NaN when the theory has no answer
  double bw, rc;
  double qExact;             // ExactThreshold(pfa)
  double dExact;             // ExactRequiredIndex; NaN when the theory has no answer
  Calculation pRivNoSignal;  // p(Riv.) at q and d = 0
  Calculation pRivLargestD;  // p(Riv.) at q and the largest d the window takes
};

Requirement FindRequirement(double pfa, double pd, double bw, double rc);

// The same with the window's threshold q of pfa already known.
Requirement FindRequirementAt(double pfa, double q, double pd, double bw, double rc);

// The same with what the Si/Ni grid needs of BW and RC already known too.
Requirement FindRequirementAt(double pfa, double q, double pd, const SnrGrid& grid);

}  // namespace kalvestro
