#pragma once

#include <QCommandLineParser>
#include <QString>
#include <array>
#include <optional>

#include "cli/chart_data.h"
#include "cli/request.h"

namespace kalvestro {

// The most curves a chart shows, each in a colour of its own.
inline constexpr std::size_t kMostChartCurves = kChartColours;

struct ChartOption {
  const char* name;
  const char* valueName;
  QString description;
};

// The options that only roc takes.
const std::array<ChartOption, 5>& ChartOptions();

// Whether roc takes the option: its own and the inputs of its curves.
bool RocTakes(const QString& option);

// Reads roc's own options into request, whose inputs are read already: checks that roc has what
// its x axis needs, gives --pfa its default along p(FA), and that the chart can show what is asked.
// Any other command must not be given them. Returns the one-line reason for refusing, naming the
// option, or nothing.
std::optional<QString> ReadChartOptions(const QCommandLineParser& parser, const char* command,
                                        Request& request);

}  // namespace kalvestro
