#pragma once

#include <string>

#include "analysis/point_grid.h"
#include "chart/chart_query.h"
#include "formats/format.h"

namespace kalvestro {

enum class Command { Detection, Sweep, Required, Roc, Accuracy };

// A command line that passed every check: what to compute and how to print it. Every list holds
// the values in the order they were given, ranges expanded.
struct Request {
  Command command = Command::Accuracy;
  Format format = Format::Text;
  PointGrid points;
  // The chart: how it shows the points, and the file's name as the bytes given.
  ChartQuery chart;
  std::string out;
};

}  // namespace kalvestro
