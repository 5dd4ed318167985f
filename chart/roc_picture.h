#pragma once

#include "analysis/point_grid.h"
#include "chart/chart_picture.h"
#include "chart/chart_query.h"
#include "chart/roc_series.h"

namespace kalvestro {

// The chart's size when --size does not give one: pixels, points for a pdf.
inline constexpr int kChartWidth = 1200;
inline constexpr int kChartHeight = 800;

// The series placed on the chart's axes (linear, or normal-probability where the query asks),
// each line reduced to what the chart's width can show. Along Si/Ni the axis must fit the range:
// FitsChartAxis says so.
ChartPicture PictureOf(const RocSeries& series, const PointGrid& points, const ChartQuery& chart);

// Whether Si/Ni from min to max can make a chart's axis.
bool FitsChartAxis(double min, double max);

}  // namespace kalvestro
