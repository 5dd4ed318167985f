#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "chart/chart_data.h"
#include "cli/request.h"

namespace kalvestro {

// The most curves a chart shows, each in a colour of its own.
inline constexpr std::size_t kMostChartCurves = kChartColours;

struct ChartOption {
  const char* name;
  const char* valueName;
  std::string description;
};

// The options that only roc takes, beside the inputs of its curves.
const std::array<ChartOption, 5>& ChartOptions();

// Whether roc takes the option: its own and the inputs of its curves.
bool RocTakes(const std::string& option);

// Every value given for an option, as the bytes given (none when it is not given).
using OptionValues = std::function<std::vector<std::string>(const char* name)>;

// Reads roc's own options into request, whose inputs are read already: checks that roc has what
// its x axis needs, gives --pfa its default along p(FA), checks that the chart can show what is
// asked, and where it is written. Any other command must not be given them. Returns the one-line
// reason for refusing, naming the option, or nothing.
std::optional<std::string> ReadChartOptions(const OptionValues& values, const char* command,
                                            Request& request);

}  // namespace kalvestro
