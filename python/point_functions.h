#pragma once

#include "analysis/partial_sums.h"
#include "arith/outcomes.h"

namespace kalvestro::python {

// The module's functions at one point: the core's numbers, NaN where the window shows nothing.

// The q the window finds for pfa; NaN outside 0 < pfa <= the largest p(FA).
double Threshold(double pfa);

// The tail the search compares at q; NaN for NaN, which a running sum would read as no bound.
double TailPercentAt(double q);

double DetectionIndexAt(double bw, double rc, double snrDb);

// One reader of the table serves a whole loop of points.
inline double DetectionPercentOf(double q, double d, PartialSums::Reader& table) {
  return ValueOrNaN(DetectionPercentAt(q, d, table));
}

// The Si/Ni kalvestro-table's required prints, NaN where it leaves it blank.
double RequiredSnrDbAt(double pfa, double pd, double bw, double rc);

double ExactRequiredSnrDbAt(double pfa, double pd, double bw, double rc);

}  // namespace kalvestro::python
