/*
 * Measures the legend into blocks and later paints them, as two separate steps, so that a caller
 * can judge the fit without a painter. LayLegendOut puts the note first and then the entries row
 * by row, through one LegendPlacer that holds the running height. Placing a block does not move
 * that height: the caller places a whole row, then advances by its tallest block. Positions count
 * from the legend's own corner, and DrawLegend shifts them to where the legend stands.
 */
#include "chart/painter/chart_legend.h"

#include <algorithm>

namespace kalvestro {

namespace {

constexpr int kWrapped = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
constexpr double kRowSpacing = 0.3;  // between rows, in lines of text
// Room enough for any text block, however many lines it wraps to.
constexpr double kAnyHeight = 1e6;

using Strokes = LegendItem::Strokes;

// An entry's solid and dashed strokes, each followed by a quarter of its length.
double BothStrokesWidth(double stroke) {
  // With a stroke of 30: solid 0 to 30, space to 37.5, dashed to 67.5, space to 75, where the text
  // starts. DrawLegend's 1.25 relies on the same split.
  return 2.5 * stroke;
}

class LegendPlacer {
 public:
  LegendPlacer(const QFontMetricsF& metrics, LegendLayout& layout)
      : metrics_(metrics), layout_(layout), pad_(kRowSpacing * metrics.height()) {}

  // Places a block on the current row, its strokes at left and its text from textLeft to right;
  // returns the row's height it needs.
  double Place(Strokes strokes, QColor colour, QColor ink, const QString& text, double left,
               double textLeft, double right) {
    // Half the padding goes above the text; the other half stays below it through the height
    // returned.
    const double top = row_ + pad_ / 2;
    const QRectF room(textLeft, top, right - textLeft, kAnyHeight);
    const QRectF wrapped = metrics_.boundingRect(room, kWrapped, text);
    // Wrapping breaks only at spaces, so a single long word makes the bounds wider than the room.
    // Once false, whole stays false for the entire legend.
    layout_.whole = layout_.whole && wrapped.width() <= room.width();
    // An empty text still takes one line, which leaves room for its strokes.
    const double height = std::max(wrapped.height(), metrics_.height());
    layout_.items.push_back({strokes, colour, ink, QPointF(left, top + metrics_.height() / 2),
                             QRectF(textLeft, top, room.width(), height), text});
    return height + pad_;
  }

  void NextRow(double height) { row_ += height; }
  double Bottom() const { return row_; }

 private:
  const QFontMetricsF& metrics_;
  LegendLayout& layout_;
  double pad_;
  double row_ = 0;
};

// What solid and dashed stand for, in grey: on one row where both fit, else one above the other.
void PlaceNote(const ChartPicture& picture, const QFontMetricsF& metrics, double width,
               LegendPlacer& placer, double stroke) {
  const QColor grey(kNoteInk);
  const double gap = metrics.averageCharWidth();
  const QString solid = Text(picture.solidMeans);
  const QString dashed = Text(picture.dashedMeans);
  // The second gap gives the text box a character more than the text's own advance.
  const double solidWidth = stroke + gap + metrics.horizontalAdvance(solid) + gap;
  const double dashedWidth = stroke + gap + metrics.horizontalAdvance(dashed) + gap;
  // With a stroke of 30, a gap of 8 and texts 100 and 120 wide, the parts are 146 and 166, so one
  // row needs a width of 328 and dashed starts at 162.
  if (solidWidth + 2 * gap + dashedWidth <= width) {
    const double dashedLeft = solidWidth + 2 * gap;
    // Both blocks are placed before NextRow runs, so they share a top. Which is placed first is
    // unspecified, and drawing does not depend on it.
    placer.NextRow(
        std::max(placer.Place(Strokes::Solid, grey, grey, solid, 0, stroke + gap, solidWidth),
                 placer.Place(Strokes::Dashed, grey, grey, dashed, dashedLeft,
                              dashedLeft + stroke + gap, dashedLeft + dashedWidth)));
    return;
  }
  // One above the other, each text has the full width and may wrap.
  placer.NextRow(placer.Place(Strokes::Solid, grey, grey, solid, 0, stroke + gap, width));
  placer.NextRow(placer.Place(Strokes::Dashed, grey, grey, dashed, 0, stroke + gap, width));
}

}  // namespace

LegendLayout LayLegendOut(const ChartPicture& picture, const QFontMetricsF& metrics, double width) {
  LegendLayout layout;
  layout.stroke = kStroke * metrics.height() / kTextSize;
  LegendPlacer placer(metrics, layout);
  PlaceNote(picture, metrics, width, placer, layout.stroke);

  double widest = 0;
  for (const ChartLegendEntry& entry : picture.legend) {
    widest = std::max(widest, metrics.horizontalAdvance(Text(entry.label)));
  }
  const double strokes = BothStrokesWidth(layout.stroke);
  // The four characters beyond the widest label keep neighbouring columns apart.
  const double entryWidth = strokes + widest + 4 * metrics.averageCharWidth();
  const auto entries = static_cast<int>(picture.legend.size());
  // A width of 1000 and entries of 300 give 3 columns. One column is the least, even when an entry
  // is wider than the legend; the inner max keeps the upper bound valid for an empty legend.
  const int columns = std::clamp(static_cast<int>(width / entryWidth), 1, std::max(entries, 1));
  for (int first = 0; first < entries; first += columns) {
    double height = 0;
    for (int column = 0; column < columns && first + column < entries; ++column) {
      const ChartLegendEntry& entry = picture.legend[static_cast<std::size_t>(first + column)];
      const double left = column * entryWidth;
      // A lone column takes the legend's real width instead of entryWidth, so a label too long for
      // it wraps rather than running over the edge.
      const double right = columns == 1 ? width : left + entryWidth;
      height =
          std::max(height, placer.Place(Strokes::Both, PaletteColour(entry.colour), QColor(kInk),
                                        Text(entry.label), left, left + strokes, right));
    }
    placer.NextRow(height);
  }
  layout.height = placer.Bottom();
  return layout;
}

void DrawLegend(QPainter& painter, const LegendLayout& layout, const Fonts& fonts, QPointF at) {
  painter.setFont(fonts.text);
  const double width = LineWidth(fonts);
  const double stroke = layout.stroke;
  for (const LegendItem& item : layout.items) {
    const QPointF start = at + item.strokesAt;
    const QPointF length(stroke, 0);
    if (item.strokes != Strokes::Dashed) {
      painter.setPen(LinePen(item.colour, width, false));
      painter.drawLine(start, start + length);
    }
    if (item.strokes != Strokes::Solid) {
      const QPointF dashedStart = item.strokes == Strokes::Both ? start + 1.25 * length : start;
      painter.setPen(LinePen(item.colour, width, true));
      painter.drawLine(dashedStart, dashedStart + length);
    }
    painter.setPen(item.ink);
    // The flags and font must match those used for measuring, or the text would wrap differently
    // from its box.
    painter.drawText(item.textBox.translated(at), kWrapped, item.text);
  }
}

}  // namespace kalvestro
