#pragma once

#include <string>

#include "analysis/point_grid.h"
#include "chart/chart_query.h"
#include "formats/format.h"

namespace kalvestro {

enum class Command { Detection, Sweep, Required, Roc, Accuracy };

// "sweep": the command as the program and its refusals name it.
const char* CommandName(Command command);

// A table or a chart asked for, as plain data that any front end fills: what to compute and how
// to print it. Every list holds the values in the order they were given, ranges expanded; an empty
// list is an input not given. CheckQuestion (question_checks.h) says whether the program answers
// it.
struct Question {
  Command command = Command::Accuracy;
  Format format = Format::Text;
  PointGrid points;
  // The chart: how it shows the points.
  ChartQuery chart;
  // roc's chart file as the bytes given: the program's file, the page's download.
  std::string out;
};

}  // namespace kalvestro
