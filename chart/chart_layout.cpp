#include "chart/chart_layout.h"

#include <algorithm>
#include <cmath>

namespace kalvestro {

namespace {

// Sizes at the default 1200 by 800, scaled with the picture, never below a readable size.
constexpr double kReferenceWidth = 1200;
constexpr double kReferenceHeight = 800;
constexpr double kTextSize = 15;
constexpr double kTitleSize = 20;
constexpr double kSmallestText = 11;
constexpr double kLineWidth = 2.5;
constexpr double kStroke = 30;       // a legend stroke's length beside text of kTextSize
constexpr double kRowSpacing = 0.3;  // between the legend's rows, in lines of text
// The smallest plot that still reads as one: this many lines of the chart's text high, and twice
// that wide, however small the picture.
constexpr double kSmallestPlotLines = 5;

// A font and its measures, asked once.
struct Measured {
  ChartFont font;
  FontMeasures measures;
  const TextMeasuring* measuring;
  double Advance(std::string_view text) const { return measuring->advance(font, text); }
};

// A text broken into lines: at its line breaks, and at spaces where a line would be wider than
// width; a word wider than width stays whole, and width then says so.
struct Wrapped {
  std::vector<std::string> lines;
  double width = 0;  // the widest line's
};

Wrapped Wrap(std::string_view text, double width, const Measured& font) {
  Wrapped wrapped;
  for (std::size_t start = 0;;) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view paragraph = text.substr(start, end - start);
    bool first = true;
    for (std::size_t word = 0;;) {
      const std::size_t space = std::min(paragraph.find(' ', word), paragraph.size());
      const std::string_view next = paragraph.substr(word, space - word);
      std::string longer =
          first ? std::string(next) : wrapped.lines.back() + ' ' + std::string(next);
      if (!first && font.Advance(longer) <= width) {
        wrapped.lines.back() = std::move(longer);
      } else {
        wrapped.lines.emplace_back(next);
      }
      first = false;
      if (space == paragraph.size()) {
        break;
      }
      word = space + 1;
    }
    if (end == text.size()) {
      break;
    }
    start = end + 1;
  }
  for (const std::string& line : wrapped.lines) {
    wrapped.width = std::max(wrapped.width, font.Advance(line));
  }
  return wrapped;
}

// Where each of a block's lines starts below its top, the lines one line's height and the leading
// apart, each on a whole pixel; and the block's height.
std::vector<double> LineTops(std::size_t lines, const FontMeasures& measures, double& height) {
  std::vector<double> tops;
  height = -measures.leading;
  for (std::size_t i = 0; i < lines; ++i) {
    height = std::ceil(height + measures.leading);
    tops.push_back(height);
    height += measures.height;
  }
  return tops;
}

// A wrapped block's lines, its box's top left at (left, top), each line a box as wide as the
// block's.
std::vector<ChartText> LinesOf(const Wrapped& wrapped, const std::vector<double>& tops, double left,
                               double top, double width, double lineHeight, TextAlign align) {
  std::vector<ChartText> lines;
  for (std::size_t i = 0; i < wrapped.lines.size(); ++i) {
    lines.push_back({wrapped.lines[i], {left, top + tops[i], width, lineHeight}, align});
  }
  return lines;
}

enum class LegendStrokes { Solid, Dashed, Both };

// A legend block as placed from the legend's top left corner, before the legend is placed.
struct LocalBlock {
  LegendBlock block;
  LegendStrokes strokes = LegendStrokes::Both;
  double strokesX = 0;
  double strokesY = 0;
  Wrapped text;
  std::vector<double> tops;
  ChartBox textBox;
};

// A block's strokes, solid then dashed, their left end at (x, y).
void StrokesOf(LegendStrokes strokes, double x, double y, double stroke,
               std::vector<LegendStroke>& out) {
  if (strokes != LegendStrokes::Dashed) {
    out.push_back({x, x + stroke, y, false});
  }
  if (strokes != LegendStrokes::Solid) {
    const double from = strokes == LegendStrokes::Both ? x + 1.25 * stroke : x;
    out.push_back({from, from + stroke, y, true});
  }
}

class LegendPlacer {
 public:
  LegendPlacer(const Measured& font, double stroke)
      : font_(font), stroke_(stroke), pad_(kRowSpacing * font.measures.height) {}

  // Places a block on the current row, its strokes at left and its text from textLeft to right;
  // returns the row's height it needs.
  double Place(LegendStrokes strokes, bool note, std::size_t colour, const std::string& text,
               double left, double textLeft, double right) {
    const double top = row_ + pad_ / 2;
    const double width = right - textLeft;
    LocalBlock local;
    local.text = Wrap(text, width, font_);
    whole_ = whole_ && local.text.width <= width;
    double wrappedHeight = 0;
    local.tops = LineTops(local.text.lines.size(), font_.measures, wrappedHeight);
    const double height = std::max(wrappedHeight, font_.measures.height);
    local.block.note = note;
    local.block.colour = colour;
    local.strokes = strokes;
    local.strokesX = left;
    local.strokesY = top + font_.measures.height / 2;
    local.textBox = {textLeft, top, width, height};
    blocks_.push_back(std::move(local));
    return height + pad_;
  }

  void NextRow(double height) { row_ += height; }
  double Bottom() const { return row_; }
  bool Whole() const { return whole_; }

  // The blocks, with the legend's top left corner at (x, y).
  std::vector<LegendBlock> PlacedAt(double x, double y) const {
    std::vector<LegendBlock> placed;
    for (const LocalBlock& local : blocks_) {
      LegendBlock block = local.block;
      StrokesOf(local.strokes, x + local.strokesX, y + local.strokesY, stroke_, block.strokes);
      block.lines = LinesOf(local.text, local.tops, local.textBox.left + x, local.textBox.top + y,
                            local.textBox.width, font_.measures.height, TextAlign::Left);
      placed.push_back(std::move(block));
    }
    return placed;
  }

  double Stroke() const { return stroke_; }

 private:
  const Measured& font_;
  double stroke_;
  double pad_;
  double row_ = 0;
  bool whole_ = true;
  std::vector<LocalBlock> blocks_;
};

// What solid and dashed stand for, in grey: on one row where both fit, else one above the other.
void PlaceNote(const ChartPicture& picture, const Measured& font, double width,
               LegendPlacer& placer) {
  const double stroke = placer.Stroke();
  const double gap = font.measures.averageCharWidth;
  const double solidWidth = stroke + gap + font.Advance(picture.solidMeans) + gap;
  const double dashedWidth = stroke + gap + font.Advance(picture.dashedMeans) + gap;
  if (solidWidth + 2 * gap + dashedWidth <= width) {
    const double dashedLeft = solidWidth + 2 * gap;
    // The dashed block first, the order in which the charts have always been drawn.
    const double dashed =
        placer.Place(LegendStrokes::Dashed, true, 0, picture.dashedMeans, dashedLeft,
                     dashedLeft + stroke + gap, dashedLeft + dashedWidth);
    const double solid = placer.Place(LegendStrokes::Solid, true, 0, picture.solidMeans, 0,
                                      stroke + gap, solidWidth);
    placer.NextRow(std::max(solid, dashed));
    return;
  }
  placer.NextRow(
      placer.Place(LegendStrokes::Solid, true, 0, picture.solidMeans, 0, stroke + gap, width));
  placer.NextRow(
      placer.Place(LegendStrokes::Dashed, true, 0, picture.dashedMeans, 0, stroke + gap, width));
}

// The note, then the entries in as many columns as their labels allow.
void PlaceLegend(const ChartPicture& picture, const Measured& font, double width,
                 LegendPlacer& placer) {
  PlaceNote(picture, font, width, placer);
  double widest = 0;
  for (const ChartLegendEntry& entry : picture.legend) {
    widest = std::max(widest, font.Advance(entry.label));
  }
  // An entry's solid and dashed strokes, each followed by a quarter of its length.
  const double strokes = 2.5 * placer.Stroke();
  const double entryWidth = strokes + widest + 4 * font.measures.averageCharWidth;
  const auto entries = static_cast<int>(picture.legend.size());
  const int columns = std::clamp(static_cast<int>(width / entryWidth), 1, std::max(entries, 1));
  for (int first = 0; first < entries; first += columns) {
    double height = 0;
    for (int column = 0; column < columns && first + column < entries; ++column) {
      const ChartLegendEntry& entry = picture.legend[static_cast<std::size_t>(first + column)];
      const double left = column * entryWidth;
      const double right = columns == 1 ? width : left + entryWidth;
      height = std::max(height, placer.Place(LegendStrokes::Both, false, entry.colour, entry.label,
                                             left, left + strokes, right));
    }
    placer.NextRow(height);
  }
}

double WidestLabel(const ChartAxis& axis, const Measured& font) {
  double widest = 0;
  for (const ChartTick& t : axis.ticks) {
    widest = std::max(widest, font.Advance(t.label));
  }
  return widest;
}

ChartFont FontOf(double pixels, double smallest, bool bold) {
  return {static_cast<int>(std::max(smallest, pixels)), bold};
}

// The ticks along the bottom, their labels centred below them.
std::vector<ChartTickMark> XTicks(const ChartPicture& picture, const ChartLayout& layout,
                                  const Measured& font) {
  const double height = font.measures.height;
  const double gap = font.measures.averageCharWidth * 1.5;
  std::vector<ChartTickMark> ticks;
  ChartBox last;
  bool any = false;
  for (const ChartTick& t : picture.x.ticks) {
    const double x = PlacedX(picture, layout.plot, t.position);
    const double width = font.Advance(t.label);
    const ChartBox label{x - width / 2, layout.plot.Bottom() + layout.tickLength, width, height};
    const bool room = !any || label.left > last.Right() + gap;
    ticks.push_back({x, room, {t.label, label, TextAlign::Centre}});
    if (room) {
      last = label;
      any = true;
    }
  }
  return ticks;
}

// The ticks up the left side, their labels right-aligned beside them.
std::vector<ChartTickMark> YTicks(const ChartPicture& picture, const ChartLayout& layout,
                                  const Measured& font) {
  const double height = font.measures.height;
  const double gap = font.measures.averageCharWidth * 1.5;
  std::vector<ChartTickMark> ticks;
  ChartBox last;
  bool any = false;
  for (const ChartTick& t : picture.y.ticks) {
    const double y = PlacedY(picture, layout.plot, t.position);
    const ChartBox label{0, y - height / 2, layout.plot.left - layout.tickLength - gap / 2, height};
    const bool room = !any || label.Bottom() < last.top;
    ticks.push_back({y, room, {t.label, label, TextAlign::Right}});
    if (room) {
      last = label;
      any = true;
    }
  }
  return ticks;
}

}  // namespace

double PlacedX(const ChartPicture& picture, const ChartBox& plot, double position) {
  const ChartAxis& x = picture.x;
  return plot.left + (position - x.from) / (x.to - x.from) * plot.width;
}

double PlacedY(const ChartPicture& picture, const ChartBox& plot, double position) {
  const ChartAxis& y = picture.y;
  return plot.Bottom() - (position - y.from) / (y.to - y.from) * plot.height;
}

ChartLayout LayOut(const ChartPicture& picture, const TextMeasuring& measuring) {
  ChartLayout layout;
  const double scale = std::min(picture.width / kReferenceWidth, picture.height / kReferenceHeight);
  layout.text = FontOf(kTextSize * scale, kSmallestText, false);
  layout.title = FontOf(kTitleSize * scale, kSmallestText * kTitleSize / kTextSize, true);
  layout.lineWidth = std::max(1.0, kLineWidth * scale);
  const Measured text{layout.text, measuring.font(layout.text), &measuring};
  const Measured title{layout.title, measuring.font(layout.title), &measuring};
  layout.textMeasures = text.measures;
  layout.titleMeasures = title.measures;
  const double lineHeight = text.measures.height;
  const double pictureWidth = picture.width;
  const double margin = lineHeight;
  layout.tickLength = lineHeight / 3;

  const double titleWidth = pictureWidth - 2 * margin;
  const Wrapped titleLines = Wrap(picture.title, titleWidth, title);
  double titleHeight = 0;
  const std::vector<double> titleTops =
      LineTops(titleLines.lines.size(), title.measures, titleHeight);
  layout.titleLines = LinesOf(titleLines, titleTops, margin, margin, titleWidth,
                              title.measures.height, TextAlign::Centre);

  LegendPlacer placer(text, kStroke * lineHeight / kTextSize);
  PlaceLegend(picture, text, pictureWidth - 2 * margin, placer);
  layout.strokeLength = placer.Stroke();
  const double legendTop = picture.height - margin - placer.Bottom();
  layout.legend = placer.PlacedAt(margin, legendTop);

  const double left = margin + lineHeight * 1.4 + WidestLabel(picture.y, text) + lineHeight;
  const double right = pictureWidth - margin - WidestLabel(picture.x, text) / 2;
  const double top = margin + titleHeight + margin;
  const double bottom = legendTop - margin - lineHeight * (1.0 / 3 + 2.5);
  layout.plot = {left, top, right - left, std::max(top + 1, bottom) - top};
  const ChartBox& plot = layout.plot;
  layout.xTicks = XTicks(picture, layout, text);
  layout.yTicks = YTicks(picture, layout, text);
  // The axes' titles: x below its labels, y turned along the left edge.
  layout.xTitle = {
      picture.x.title,
      {plot.left, plot.Bottom() + layout.tickLength + lineHeight, plot.width, lineHeight * 1.5},
      TextAlign::Centre};
  layout.yTitleTurnX = lineHeight * 0.2;
  layout.yTitleTurnY = plot.top + plot.height / 2;
  layout.yTitle = {
      picture.y.title, {-plot.height / 2, 0, plot.height, lineHeight * 1.2}, TextAlign::Centre};

  const double smallest = kSmallestPlotLines * lineHeight;
  layout.fits = titleLines.width <= pictureWidth - 2 * margin && placer.Whole() &&
                plot.height >= smallest && plot.width >= 2 * smallest &&
                text.Advance(picture.x.title) <= plot.width &&
                text.Advance(picture.y.title) <= plot.height;
  return layout;
}

}  // namespace kalvestro
