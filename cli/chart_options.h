#pragma once

#include <cstddef>

#include "chart/chart_picture.h"
#include "cli/option_table.h"
#include "cli/request.h"

namespace kalvestro {

// The most curves a chart shows, each in a colour of its own.
inline constexpr std::size_t kMostChartCurves = kChartColours;

// Reads roc's own options into request, whose inputs are read already: checks that roc has what
// its x axis needs, gives --pfa its default along p(FA), checks that the chart can show what is
// asked, and where it is written. Any other command must not be given them. Refuses naming the
// option.
void ReadChartOptions(const OptionValues& values, const char* command, Request& request);

}  // namespace kalvestro
