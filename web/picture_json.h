#pragma once

#include <string>

#include "chart/chart_layout.h"
#include "chart/chart_picture.h"

namespace kalvestro {

// A chart's picture as JSON, for the page to draw: every number in the fewest digits that read
// back as the same double, a NaN (a break in a line) as null.
std::string PictureJson(const ChartPicture& picture);

// Where the page draws the picture, as JSON: the layout's fonts with their measures, texts and
// boxes ([left, top, width, height]), ticks, legend and the lines' points placed on the plot.
std::string LayoutJson(const ChartLayout& layout, const ChartPicture& picture);

}  // namespace kalvestro
