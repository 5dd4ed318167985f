#pragma once

#include <cstddef>

#include "chart/chart_picture.h"

namespace kalvestro {

// The most rows a table, or points a chart, takes.
inline constexpr std::size_t kMaxRows = 1'000'000;

// The most curves a chart shows, each in a colour of its own.
inline constexpr std::size_t kMostChartCurves = kChartColours;

// The largest p(Riv.) a requirement asks for, in percent.
inline constexpr double kLargestPd = 100;

}  // namespace kalvestro
