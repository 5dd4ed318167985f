#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "chart/chart_picture.h"

namespace kalvestro {

// A line reduced to what a plot of the given number of pixel columns can show: of each run of
// points within one column, its first and last and its lowest and highest, in their order. The
// points come in order of x, positions from `from` to `to` along it; a NaN y breaks the line and
// is kept, once. At most four points a column (and the breaks), in time linear in the points.
std::vector<ChartPoint> ReduceToColumns(std::span<const ChartPoint> points, double from, double to,
                                        std::size_t columns);

}  // namespace kalvestro
