/*
 * Lays a chart out from its text sizes and paints it: the title on top, the legend at the bottom
 * and the plot in what remains. FitsItsSize and PaintChart both start from LayoutOf, so the
 * judgement and the drawing rest on the same measurements. PaintChart does not check the fit
 * itself; a caller that cares asks first. Axes are painted before the curves, which therefore lie
 * over the grid.
 */
#include "chart/painter/chart_painter.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>

#include "chart/painter/chart_legend.h"
#include "chart/painter/chart_style.h"

namespace kalvestro {

Fonts FontsFor(const ChartPicture& picture) {
  // Sizes at the default 1200 by 800, scaled with the picture, never below a readable size.
  constexpr double kReferenceWidth = 1200;
  constexpr double kReferenceHeight = 800;
  constexpr double kTitleSize = 20;
  constexpr double kSmallestText = 11;
  // The tighter side decides: 2400 by 800 gives 1, not 2. The scale itself has no lower limit; the
  // font sizes below and LineWidth each apply their own.
  const double scale = std::min(picture.width / kReferenceWidth, picture.height / kReferenceHeight);
  Fonts fonts{QGuiApplication::font(), QGuiApplication::font(), scale};
  fonts.text.setPixelSize(static_cast<int>(std::max(kSmallestText, kTextSize * scale)));
  // The title's floor keeps its proportion to the text: at 600 by 400 the text is 11 pixels
  // instead of 7, and the title 14 (from 14.67) instead of 10.
  fonts.title.setPixelSize(
      static_cast<int>(std::max(kSmallestText * kTitleSize / kTextSize, kTitleSize * scale)));
  fonts.title.setBold(true);
  return fonts;
}

namespace {

// Where positions on the two axes land in the plot's rectangle.
class Placement {
 public:
  // The picture is held by reference and must outlive the placement.
  Placement(const ChartPicture& picture, QRectF plot) : picture_(picture), plot_(plot) {}
  // On an axis from 0 to 10 and a plot from 100 to 900, position 2.5 lands at 300. The axis must
  // not be empty, since its length is the divisor; positions outside it land outside the plot.
  double X(double position) const {
    const ChartAxis& x = picture_.x;
    return plot_.left() + (position - x.from) / (x.to - x.from) * plot_.width();
  }
  // Device y grows downwards, so larger values are subtracted from the bottom.
  double Y(double position) const {
    const ChartAxis& y = picture_.y;
    return plot_.bottom() - (position - y.from) / (y.to - y.from) * plot_.height();
  }

 private:
  const ChartPicture& picture_;
  QRectF plot_;
};

void DrawAxes(QPainter& painter, const ChartPicture& picture, const Fonts& fonts, QRectF plot,
              const Placement& place) {
  painter.setFont(fonts.text);
  const QFontMetricsF metrics = painter.fontMetrics();
  // LayoutOf reserves this same third of a line below the plot; change both together.
  const double tick = metrics.height() / 3;
  const double gap = metrics.averageCharWidth() * 1.5;
  QRectF lastLabel;
  for (const ChartTick& t : picture.x.ticks) {
    const double x = place.X(t.position);
    painter.setPen(QPen(QColor(kGrid), 1));
    painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    painter.setPen(QPen(QColor(kInk), 1));
    painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + tick));
    const double width = metrics.horizontalAdvance(Text(t.label));
    // The label is centred on its tick, so the last one can reach half its width past the plot.
    const QRectF label(x - width / 2, plot.bottom() + tick, width, metrics.height());
    // Ticks crowded at one end (decades below 0.01 %) keep the labels that have room.
    if (lastLabel.isNull() || label.left() > lastLabel.right() + gap) {
      // The comparison is with the last label drawn, not the last tick, and expects ticks from
      // left to right. With a gap of 12 and a label ending at 100, one starting at 105 is skipped
      // and one at 115 drawn.
      painter.drawText(label, Qt::AlignCenter, Text(t.label));
      lastLabel = label;
    }
  }
  // Cleared so that the first y label is not measured against an x label.
  lastLabel = QRectF();
  for (const ChartTick& t : picture.y.ticks) {
    const double y = place.Y(t.position);
    painter.setPen(QPen(QColor(kGrid), 1));
    painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    painter.setPen(QPen(QColor(kInk), 1));
    painter.drawLine(QPointF(plot.left() - tick, y), QPointF(plot.left(), y));
    const QRectF label(0, y - metrics.height() / 2, plot.left() - tick - gap / 2, metrics.height());
    // Here ticks are expected from the bottom up: a label is drawn only when it lies wholly above
    // the last one drawn.
    if (lastLabel.isNull() || label.bottom() < lastLabel.top()) {
      painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter, Text(t.label));
      lastLabel = label;
    }
  }
  // The frame comes after the grid, whose end lines would otherwise cover it.
  painter.setPen(QPen(QColor(kInk), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(plot);
  // The axes' titles: x below its labels, y turned along the left edge.
  painter.drawText(QRectF(plot.left(), plot.bottom() + tick + metrics.height(), plot.width(),
                          metrics.height() * 1.5),
                   Qt::AlignCenter, Text(picture.x.title));
  painter.save();
  // After the turn, the painter's x runs up the page and its y to the right. The box is thus
  // centred on the plot's height and spans 0.2 to 1.4 lines from the left edge, the 1.4 that
  // LayoutOf sets aside.
  painter.translate(metrics.height() * 0.2, plot.center().y());
  painter.rotate(-90);
  painter.drawText(QRectF(-plot.height() / 2, 0, plot.height(), metrics.height() * 1.2),
                   Qt::AlignCenter, Text(picture.y.title));
  painter.restore();
}

void DrawLines(QPainter& painter, const ChartPicture& picture, const Fonts& fonts, QRectF plot,
               const Placement& place) {
  painter.save();
  // Points beyond the axes still shape the curve, but nothing is painted outside the plot; restore
  // lifts the clip before the legend is drawn.
  painter.setClipRect(plot);
  painter.setBrush(Qt::NoBrush);
  const double width = LineWidth(fonts);
  for (const ChartLine& line : picture.lines) {
    painter.setPen(LinePen(PaletteColour(line.colour), width, line.dashed));
    // A single path for the line lets the dashes run on across joined points instead of restarting
    // at each one.
    QPainterPath path;
    bool joined = false;
    for (const ChartPoint& point : line.points) {
      // A NaN breaks the curve: after points 1, 2, NaN, 3, 4 the path joins 1 to 2 and 3 to 4. A
      // point alone between two breaks adds no segment.
      if (std::isnan(point.y)) {
        joined = false;
        continue;
      }
      const QPointF at(place.X(point.x), place.Y(point.y));
      if (joined) {
        path.lineTo(at);
      } else {
        path.moveTo(at);
        joined = true;
      }
    }
    painter.drawPath(path);
  }
  painter.restore();
}

double WidestLabel(const ChartAxis& axis, const QFontMetricsF& metrics) {
  double widest = 0;
  for (const ChartTick& t : axis.ticks) {
    // Labels that DrawAxes later skips for lack of room count too.
    widest = std::max(widest, metrics.horizontalAdvance(Text(t.label)));
  }
  return widest;
}

// The smallest plot that still reads as one: this many lines of the chart's text high, and twice
// that wide, however small the picture.
constexpr double kSmallestPlotLines = 5;

// Where the title, the plot and the legend go on a device.
struct ChartLayout {
  Fonts fonts;
  double margin = 0;
  double textHeight = 0;
  QRectF titleBox;
  LegendLayout legend;
  QPointF legendAt;
  QRectF plot;
  double xTitleWidth = 0;
  double yTitleWidth = 0;
};

ChartLayout LayoutOf(const ChartPicture& picture, const QPaintDevice& device) {
  ChartLayout layout;
  layout.fonts = FontsFor(picture);
  // Metrics are taken for the device, because the same font can measure differently at another
  // resolution.
  const QFontMetricsF text(layout.fonts.text, &device);
  const QFontMetricsF title(layout.fonts.title, &device);
  const QRectF page(0, 0, picture.width, picture.height);
  const double margin = text.height();
  layout.margin = margin;
  layout.textHeight = text.height();
  layout.titleBox = title.boundingRect(page.adjusted(margin, margin, -margin, 0),
                                       Qt::AlignHCenter | Qt::TextWordWrap, Text(picture.title));
  // The legend is laid out before the plot, since its height depends on wrapping and sets where
  // the plot must end.
  layout.legend = LayLegendOut(picture, text, page.width() - 2 * margin);
  layout.legendAt = QPointF(margin, page.height() - margin - layout.legend.height);
  const double left = margin + text.height() * 1.4 + WidestLabel(picture.y, text) + text.height();
  // Leaves room for half a label centred on a tick at the plot's right end.
  const double right = page.width() - margin - WidestLabel(picture.x, text) / 2;
  const double top = margin + layout.titleBox.height() + margin;
  // Below the plot go the tick (a third of a line), the labels (one line) and the x title (one and
  // a half), then a margin before the legend.
  const double bottom = layout.legendAt.y() - margin - text.height() * (1.0 / 3 + 2.5);
  // On too small a page bottom can lie above top; a height of at least 1 keeps the rectangle
  // upright, and Fits then refuses it.
  layout.plot = QRectF(QPointF(left, top), QPointF(right, std::max(top + 1, bottom)));
  layout.xTitleWidth = text.horizontalAdvance(Text(picture.x.title));
  layout.yTitleWidth = text.horizontalAdvance(Text(picture.y.title));
  return layout;
}

// Whether every text is whole and the plot readable.
bool Fits(const ChartLayout& layout, const ChartPicture& picture) {
  // With text 18 high, the plot must be at least 90 high and 180 wide.
  const double smallest = kSmallestPlotLines * layout.textHeight;
  const QRectF& plot = layout.plot;
  // A title box wider than the page between its margins means a word that could not be wrapped.
  // The axis titles are not wrapped at all, so each must fit along its side of the plot.
  return layout.titleBox.width() <= picture.width - 2 * layout.margin && layout.legend.whole &&
         plot.height() >= smallest && plot.width() >= 2 * smallest &&
         layout.xTitleWidth <= plot.width() && layout.yTitleWidth <= plot.height();
}

}  // namespace

// The size comes from the picture and the device only supplies font metrics, so a one-pixel image
// is enough to ask with.
bool FitsItsSize(const ChartPicture& picture, const QPaintDevice& device) {
  return Fits(LayoutOf(picture, device), picture);
}

bool PaintChart(const ChartPicture& picture, QPaintDevice& device) {
  const ChartLayout layout = LayoutOf(picture, device);
  QPainter painter(&device);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.fillRect(QRectF(0, 0, picture.width, picture.height), Qt::white);
  painter.setFont(layout.fonts.title);
  painter.setPen(QColor(kInk));
  painter.drawText(QRectF(layout.margin, layout.margin, picture.width - 2 * layout.margin,
                          layout.titleBox.height()),
                   Qt::AlignHCenter | Qt::TextWordWrap, Text(picture.title));
  const Placement place(picture, layout.plot);
  DrawAxes(painter, picture, layout.fonts, layout.plot, place);
  DrawLines(painter, picture, layout.fonts, layout.plot, place);
  DrawLegend(painter, layout.legend, layout.fonts, layout.legendAt);
  // Ended here rather than by the destructor, where running out of memory cannot be reported.
  return painter.end();
}

}  // namespace kalvestro
