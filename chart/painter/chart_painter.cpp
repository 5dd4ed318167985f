/*
 * Turns a picture into paint in two passes: the layout is computed first, with text measured by Qt
 * on the target device, and then drawn without further measuring. Title, axes, curves and legend
 * follow in that order, so curves lie over the grid and the frame. Measuring and painting both
 * build their fonts with QtFont, which keeps the measured widths true of the drawn text. The
 * painter's state is shared between the steps, so each sets the font and pen it needs.
 */
#include "chart/painter/chart_painter.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <new>

#include "chart/memory_probe.h"
#include "chart/painter/chart_legend.h"
#include "chart/painter/chart_style.h"

namespace kalvestro {

// Starts from the application's font, so a QGuiApplication must exist before anything is measured
// or painted.
QFont QtFont(const ChartFont& font) {
  QFont qt = QGuiApplication::font();
  qt.setPixelSize(font.pixels);
  qt.setBold(font.bold);
  return qt;
}

QPen LinePen(QColor colour, double width, bool dashed) {
  // Dashes count in pen widths: at 2.5 wide, {4, 2} gives dashes of 10 and gaps of 5. Flat caps
  // keep them so; square ones would add 1.25 at each end and halve the gap.
  QPen pen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
  if (dashed) {
    pen.setDashPattern({kChartDash[0], kChartDash[1]});
  }
  return pen;
}

int QtAlignment(TextAlign align) {
  switch (align) {
    case TextAlign::Left:
      return Qt::AlignLeft | Qt::AlignVCenter;
    case TextAlign::Centre:
      return Qt::AlignCenter;
    case TextAlign::Right:
      break;
  }
  return Qt::AlignRight | Qt::AlignVCenter;
}

namespace {

QRectF QtBox(const ChartBox& box) {
  return QRectF(box.left, box.top, box.width, box.height);
}

void DrawText(QPainter& painter, const ChartText& text) {
  painter.drawText(QtBox(text.box), QtAlignment(text.align), Text(text.text));
}

ChartLayout LayoutOn(const ChartPicture& picture, const QPaintDevice& device) {
  // The measuring functions point back into this object, so it has to outlive the LayOut call.
  QtMeasures measures(device);
  return LayOut(picture, measures.Measuring());
}

void DrawTick(QPainter& painter, const ChartTickMark& tick, QLineF grid, QLineF mark) {
  painter.setPen(QPen(QColor(kChartGrid), 1));
  painter.drawLine(grid);
  painter.setPen(QPen(QColor(kChartInk), 1));
  painter.drawLine(mark);
  if (tick.labelled) {
    DrawText(painter, tick.label);
  }
}

void DrawAxes(QPainter& painter, const ChartLayout& layout) {
  painter.setFont(QtFont(layout.text));
  const ChartBox& plot = layout.plot;
  const double tick = layout.tickLength;
  for (const ChartTickMark& t : layout.xTicks) {
    DrawTick(painter, t, QLineF(QPointF(t.at, plot.top), QPointF(t.at, plot.Bottom())),
             QLineF(QPointF(t.at, plot.Bottom()), QPointF(t.at, plot.Bottom() + tick)));
  }
  for (const ChartTickMark& t : layout.yTicks) {
    DrawTick(painter, t, QLineF(QPointF(plot.left, t.at), QPointF(plot.Right(), t.at)),
             QLineF(QPointF(plot.left - tick, t.at), QPointF(plot.left, t.at)));
  }
  painter.setPen(QPen(QColor(kChartInk), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QtBox(plot));
  DrawText(painter, layout.xTitle);
  painter.save();
  // Moving before turning makes the given point the pivot: (10, 0) in the turned frame lands 10
  // above it. The restore brings back the upright frame.
  painter.translate(layout.yTitleTurnX, layout.yTitleTurnY);
  painter.rotate(-90);
  DrawText(painter, layout.yTitle);
  painter.restore();
}

void DrawLines(QPainter& painter, const ChartPicture& picture, const ChartLayout& layout) {
  painter.save();
  // Keeps half a stroke's width from spilling over the frame; the restore below lifts the clip, or
  // the legend outside the plot would vanish.
  painter.setClipRect(QtBox(layout.plot));
  painter.setBrush(Qt::NoBrush);
  for (const ChartLine& line : picture.lines) {
    painter.setPen(LinePen(PaletteColour(line.colour), layout.lineWidth, line.dashed));
    QPainterPath path;
    // Starts a new subpath at the first point and after each NaN: y values 1, 2, NaN, 3, 4 make
    // two separate segments in one path.
    bool joined = false;
    for (const ChartPoint& point : line.points) {
      if (std::isnan(point.y)) {
        joined = false;
        continue;
      }
      const QPointF at(PlacedX(picture, layout.plot, point.x),
                       PlacedY(picture, layout.plot, point.y));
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

}  // namespace

const QFontMetricsF& QtMeasures::Of(const ChartFont& font) {
  for (const auto& [made, metrics] : fonts_) {
    if (made.pixels == font.pixels && made.bold == font.bold) {
      return metrics;
    }
  }
  // Adding a font may move the vector's elements, so a returned reference holds only until the
  // next call; both functions in Measuring finish with theirs before that.
  return fonts_.emplace_back(font, QFontMetricsF(QtFont(font), &device_)).second;
}

TextMeasuring QtMeasures::Measuring() {
  return {[this](const ChartFont& font) {
            const QFontMetricsF& metrics = Of(font);
            return FontMeasures{metrics.height(), metrics.ascent(), metrics.leading(),
                                metrics.averageCharWidth()};
          },
          [this](const ChartFont& font, std::string_view text) {
            const double advance = Of(font).horizontalAdvance(
                QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
            // Qt's text layout gives up silently where an allocation fails.
            if (advance <= 0 && !text.empty() && CannotMap(kMemoryProbe)) {
              throw std::bad_alloc();
            }
            return advance;
          }};
}

bool PaintChart(const ChartPicture& picture, QPaintDevice& device) {
  const ChartLayout layout = LayoutOn(picture, device);
  QPainter painter(&device);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.fillRect(QRectF(0, 0, picture.width, picture.height), Qt::white);
  painter.setFont(QtFont(layout.title));
  painter.setPen(QColor(kChartInk));
  for (const ChartText& line : layout.titleLines) {
    DrawText(painter, line);
  }
  DrawAxes(painter, layout);
  DrawLines(painter, picture, layout);
  DrawLegend(painter, layout);
  // Ended here rather than by the destructor, where running out of memory cannot be reported.
  return painter.end();
}

}  // namespace kalvestro
