#pragma once

#include <QPaintDevice>

#include "chart/chart_data.h"

namespace kalvestro {

// Paints the picture onto a device of picture.width by picture.height units: the title, the
// plot with its axes and lines, and the legend below it.
void PaintChart(const ChartPicture& picture, QPaintDevice& device);

}  // namespace kalvestro
