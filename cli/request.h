#pragma once

#include <QString>
#include <vector>

#include "cli/format.h"

namespace kalvestro {

enum class Command { Detection, Sweep, Required, Roc, Accuracy };
enum class ChartFile { Svg, Png };

// A command line that passed every check: what to compute and how to print it.
struct Request {
  Command command = Command::Accuracy;
  Format format = Format::Text;
  std::vector<double> pfas;
  double bw = 0;
  double rc = 0;
  double pd = 0;
  std::vector<double> snrDb;
  QString out;
  ChartFile chartFile = ChartFile::Svg;
};

}  // namespace kalvestro
