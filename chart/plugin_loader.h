#pragma once

#include <string>

#include "chart/chart_data.h"

namespace kalvestro {

// The chart drawing, from the plugin found beside the program (in the build) or in its private
// folder (installed), loaded on the first call. Draws the picture into bytes, or returns false
// with why in failure: the plugin missing, unloadable, or the drawing failing.
bool DrawWithPlugin(const ChartPicture& picture, std::string& bytes, std::string& failure);

}  // namespace kalvestro
