#pragma once

#include <string>

#include "cli/request.h"

namespace kalvestro {

// Draws the request's ROC chart (its series, see roc_series.h) with the chart drawing plugin and
// writes it to request.out whole or not at all. Returns why it could not, in one line, or an empty
// text; names are the bytes given. Needs no application object: the drawing makes its own,
// offscreen.
std::string WriteRocChart(const Request& request);

}  // namespace kalvestro
