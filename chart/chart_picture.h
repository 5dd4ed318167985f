#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "chart/chart_query.h"

namespace kalvestro {

// What a chart shows, as plain data: every number already placed on its axis, every text already
// written. The chart drawing takes this and nothing else; it computes nothing but pixels.

struct ChartPoint {
  double x;
  double y;
};

// A value along an axis: its position in the axis's own units and the text beside it (empty for
// a minor tick).
struct ChartTick {
  double position;
  std::string label;
};

struct ChartAxis {
  std::string title;
  double from = 0;  // the positions at the axis's two ends
  double to = 1;
  std::vector<ChartTick> ticks;
};

// One line of the chart. A NaN y breaks the line: the points on each side are not joined.
struct ChartLine {
  std::size_t colour = 0;  // index into the palette
  bool dashed = false;
  std::vector<ChartPoint> points;  // positions on the axes, within their ends
};

// One entry of the legend: a label beside a solid and a dashed stroke of its colour.
struct ChartLegendEntry {
  std::string label;
  std::size_t colour = 0;
};

struct ChartPicture {
  ChartFile file = ChartFile::Svg;
  int width = 0;  // pixels, points for a pdf
  int height = 0;
  std::string title;
  // What the solid and the dashed strokes stand for, said once above the legend.
  std::string solidMeans;
  std::string dashedMeans;
  ChartAxis x;
  ChartAxis y;
  std::vector<ChartLine> lines;
  std::vector<ChartLegendEntry> legend;
};

// The palette's size: the most curves a chart tells apart.
inline constexpr std::size_t kChartColours = 12;

// Paul Tol's muted scheme, told apart by colour-blind readers, with two of his vibrant colours and
// a grey; the lightest last. 0xRRGGBB.
inline constexpr std::array<std::uint32_t, kChartColours> kChartPalette = {
    0x332288, 0xCC6677, 0x117733, 0xEE7733, 0x88CCEE, 0x882255,
    0x44AA99, 0x999933, 0xAA4499, 0x0077BB, 0x555555, 0xDDCC77};

// The sides a chart may have (--size), in pixels (points for a pdf).
inline constexpr int kSmallestChartSide = 300;
inline constexpr int kLargestChartSide = 10'000;

}  // namespace kalvestro

namespace kalvestro {

// What the drawing made of a picture: its bytes, a failure, or a refusal of a picture whose title
// and legend leave no room for a readable plot at its size.
enum class ChartDrawing : int { Drawn, Failed, DoesNotFit };

// The chart drawing's one entry, found by name in the plugin: draws the picture into bytes of its
// file kind, or says in error why it could not. version must be kChartPictureVersion, so that a
// plugin of another build is refused rather than misread.
inline constexpr const char* kDrawChartSymbol = "kalvestro_draw_chart";
inline constexpr int kChartPictureVersion = 2;
using DrawChartFunction = ChartDrawing (*)(int version, const ChartPicture* picture,
                                           std::string* bytes, std::string* error);

}  // namespace kalvestro
