#pragma once

#include <string>

#include "chart/chart_picture.h"

namespace kalvestro {

// A chart's picture as JSON, for the page to draw: every number in the fewest digits that read
// back as the same double, a NaN (a break in a line) as null.
std::string PictureJson(const ChartPicture& picture);

}  // namespace kalvestro
