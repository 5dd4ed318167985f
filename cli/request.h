#pragma once

#include <string>
#include <vector>

#include "cli/format.h"

namespace kalvestro {

enum class Command { Detection, Sweep, Required, Roc, Accuracy };
enum class ChartFile { Svg, Png, Pdf };
// What a ROC chart plots along x: Si/Ni (p(Riv.) against Si/Ni, a curve per p(FA)), or p(FA) (the
// receiver operating characteristic, a curve per d or per Si/Ni).
enum class RocAxis { Snr, Pfa };
enum class ProbabilityScale { Linear, Normal };

// A command line that passed every check: what to compute and how to print it. Every list holds
// the values in the order they were given, ranges expanded.
struct Request {
  Command command = Command::Accuracy;
  Format format = Format::Text;
  std::vector<double> pfas;
  std::vector<double> bws;
  std::vector<double> rcs;
  std::vector<double> snrDb;
  std::vector<double> pds;
  // --d: detection indices given directly, instead of bws, rcs and snrDb.
  std::vector<double> ds;
  // The chart: the file's name as the bytes given, its kind, and what it shows.
  std::string out;
  ChartFile chartFile = ChartFile::Svg;
  RocAxis x = RocAxis::Snr;
  ProbabilityScale yScale = ProbabilityScale::Linear;
  std::string title;  // empty: the chart's own title
  int width = 0;      // 0: the chart's own size; pixels, points for a pdf
  int height = 0;
};

// True when the detection indices were given directly with --d.
inline bool ByIndex(const Request& request) {
  return !request.ds.empty();
}

}  // namespace kalvestro
