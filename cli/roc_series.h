#pragma once

#include <string>
#include <vector>

#include "cli/request.h"

namespace kalvestro {

// One curve of a ROC chart, in the units a user reads: x in dB (Si/Ni) or percent (p(FA)), y in
// percent, NaN where the window leaves p(Riv.) blank.
struct RocCurve {
  std::string label;
  std::size_t colour = 0;  // the window's curve and its exact theory share one
  bool exact = false;      // the exact theory, drawn dashed; otherwise the window's numbers, solid
  std::vector<double> x;
  std::vector<double> y;
};

struct RocSeries {
  std::string title;
  std::string xTitle;
  std::string yTitle;
  // For each colour, the window's curve, then its exact theory.
  std::vector<RocCurve> curves;
};

// What the roc command plots. Along Si/Ni: a curve per p(FA) (and BW and RC), p(Riv.) from the
// sweep of its detection indices. Along p(FA): a curve per d (or BW, RC and Si/Ni), p(Riv.) at the
// window's q for each p(FA). Each beside its exact theory, p(D) at the exact threshold.
RocSeries RocSeriesOf(const Request& request);

// How many curves of each kind the request draws.
std::size_t RocCurveCount(const Request& request);

}  // namespace kalvestro
