#pragma once

#include <string>

#include "tables/question.h"

namespace kalvestro {

// Why a chart was not written, in one line (empty when it was), and whether the request itself is
// at fault: a size too small for the chart's title and legend is refused, as a bad option is.
struct RocChartOutcome {
  std::string failure;
  bool refused = false;
};

// Draws the request's ROC chart (its series, see roc_series.h) with the chart drawing plugin and
// writes it to request.out whole or not at all; names are the bytes given. Needs no application
// object: the drawing makes its own, offscreen.
RocChartOutcome WriteRocChart(const Question& request);

}  // namespace kalvestro
