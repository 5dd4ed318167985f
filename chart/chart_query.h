#pragma once

#include <string>

namespace kalvestro {

enum class ChartFile { Svg, Png, Pdf };
// What a ROC chart plots along x: Si/Ni (p(Riv.) against Si/Ni, a curve per p(FA)), or p(FA) (the
// receiver operating characteristic, a curve per d or per Si/Ni).
enum class RocAxis { Snr, Pfa };
enum class ProbabilityScale { Linear, Normal };

// How a ROC chart shows its points: the file's kind, the axes and the picture's size and title.
struct ChartQuery {
  ChartFile file = ChartFile::Svg;
  RocAxis x = RocAxis::Snr;
  ProbabilityScale yScale = ProbabilityScale::Linear;
  std::string title;  // empty: the chart's own title
  int width = 0;      // 0: the chart's own size; pixels, points for a pdf
  int height = 0;
};

}  // namespace kalvestro
