#pragma once

#include <QPaintDevice>

#include "chart/chart_picture.h"

namespace kalvestro {

// Whether the picture, on a device of picture.width by picture.height units, has its title and
// every legend label whole and room left for a readable plot.
bool FitsItsSize(const ChartPicture& picture, const QPaintDevice& device);

// Paints the picture onto a device of picture.width by picture.height units: the title, the
// plot with its axes and lines, and the legend below it. False when the painting could not be
// finished.
bool PaintChart(const ChartPicture& picture, QPaintDevice& device);

}  // namespace kalvestro
