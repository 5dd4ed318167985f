#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_picture.h"

namespace kalvestro {

// Where a chart's title, plot, labels and legend go, for every renderer: Qt's painter and the
// page each measure the texts with their own fonts, and draw what this lays out.

// One of the chart's two fonts: the texts' and the title's (bold).
struct ChartFont {
  int pixels = 0;
  bool bold = false;
};

// A font as its renderer measures it: a line's height, its ascent above the baseline, the space
// between lines, and the average width of a character.
struct FontMeasures {
  double height = 0;
  double ascent = 0;
  double leading = 0;
  double averageCharWidth = 0;
};

// The renderer's measures: a font's, and the advance of a text (UTF-8) in it.
struct TextMeasuring {
  std::function<FontMeasures(const ChartFont&)> font;
  std::function<double(const ChartFont&, std::string_view)> advance;
};

// A rectangle on the picture, from its top left corner; right and bottom as a renderer's own
// rectangles compute them, so that a position is the same double in each.
struct ChartBox {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
  double Right() const { return left + width; }
  double Bottom() const { return top + height; }
};

enum class TextAlign { Left, Centre, Right };

// One line of text, drawn within its box: along it as align says, its line centred up and down.
struct ChartText {
  std::string text;
  ChartBox box;
  TextAlign align = TextAlign::Left;
};

// A tick at a position on the picture (x along the bottom, y up the left side), with its label
// where it has room: ticks crowded at one end keep the labels that do.
struct ChartTickMark {
  double at = 0;
  bool labelled = false;
  ChartText label;
};

// A legend's stroke, solid or dashed, from x to toX at height y.
struct LegendStroke {
  double x = 0;
  double toX = 0;
  double y = 0;
  bool dashed = false;
};

// One block of the legend: its strokes, at the middle of its first line of text, and its lines;
// colour is a palette index, but for the note on what solid and dashed stand for (in grey).
struct LegendBlock {
  bool note = false;
  std::size_t colour = 0;
  std::vector<LegendStroke> strokes;
  std::vector<ChartText> lines;
};

struct ChartLayout {
  ChartFont text;
  ChartFont title;
  FontMeasures textMeasures;
  FontMeasures titleMeasures;
  double lineWidth = 0;  // a curve's and a legend stroke's
  double strokeLength = 0;
  double tickLength = 0;
  std::vector<ChartText> titleLines;
  ChartBox plot;
  std::vector<ChartTickMark> xTicks;
  std::vector<ChartTickMark> yTicks;
  ChartText xTitle;
  // The y axis's title, turned a quarter left about yTitleTurn: its box is in the turned frame.
  ChartText yTitle;
  double yTitleTurnX = 0;
  double yTitleTurnY = 0;
  std::vector<LegendBlock> legend;  // placed on the picture
  // Whether every text is whole and the plot readable.
  bool fits = false;
};

// The colours of what is not a curve, 0xRRGGBB.
inline constexpr std::uint32_t kChartInk = 0x222222;
inline constexpr std::uint32_t kChartGrid = 0xDDDDDD;
inline constexpr std::uint32_t kChartNoteInk = 0x555555;
// A dashed line's dash and gap, in line widths.
inline constexpr std::array<double, 2> kChartDash = {4, 2};

ChartLayout LayOut(const ChartPicture& picture, const TextMeasuring& measuring);

// Where a position on each axis lands in the plot.
double PlacedX(const ChartPicture& picture, const ChartBox& plot, double position);
double PlacedY(const ChartPicture& picture, const ChartBox& plot, double position);

}  // namespace kalvestro
