#pragma once

#include "cli/chart_data.h"
#include "cli/request.h"
#include "cli/roc_series.h"

namespace kalvestro {

// The chart's size when --size does not give one: pixels, points for a pdf.
inline constexpr int kChartWidth = 1200;
inline constexpr int kChartHeight = 800;

// The series placed on the chart's axes (linear, or normal-probability where the request asks),
// each line reduced to what the chart's width can show. Along Si/Ni the axis must fit the range:
// FitsChartAxis says so.
ChartPicture PictureOf(const RocSeries& series, const Request& request);

// Whether Si/Ni from min to max can make a chart's axis.
bool FitsChartAxis(double min, double max);

}  // namespace kalvestro
