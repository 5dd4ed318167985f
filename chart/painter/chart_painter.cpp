#include "chart/painter/chart_painter.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>

namespace kalvestro {

namespace {

// Paul Tol's muted scheme, told apart by colour-blind readers, with two of his vibrant colours and
// a grey; the lightest last.
constexpr std::array<QRgb, 12> kPalette = {0x332288, 0xCC6677, 0x117733, 0xEE7733,
                                           0x88CCEE, 0x882255, 0x44AA99, 0x999933,
                                           0xAA4499, 0x0077BB, 0x555555, 0xDDCC77};
static_assert(kPalette.size() == kChartColours);

constexpr QRgb kInk = 0x222222;
constexpr QRgb kGrid = 0xDDDDDD;
constexpr QRgb kNoteInk = 0x555555;
// Sizes at the default 1200 by 800, scaled with the picture.
constexpr double kReferenceWidth = 1200;
constexpr double kReferenceHeight = 800;
constexpr double kTextSize = 15;
constexpr double kTitleSize = 20;
constexpr double kLineWidth = 2.5;
constexpr double kSmallestText = 11;
constexpr double kStroke = 30;  // a legend stroke's length beside text of kTextSize

struct Fonts {
  QFont text;
  QFont title;
  double scale;
};

Fonts FontsFor(const ChartPicture& picture) {
  const double scale = std::min(picture.width / kReferenceWidth, picture.height / kReferenceHeight);
  Fonts fonts{QGuiApplication::font(), QGuiApplication::font(), scale};
  fonts.text.setPixelSize(static_cast<int>(std::max(kSmallestText, kTextSize * scale)));
  fonts.title.setPixelSize(
      static_cast<int>(std::max(kSmallestText * kTitleSize / kTextSize, kTitleSize * scale)));
  fonts.title.setBold(true);
  return fonts;
}

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

QPen LinePen(QColor colour, double width, bool dashed) {
  return QPen(colour, width, dashed ? Qt::DashLine : Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
}

// Where positions on the two axes land in the plot's rectangle.
class Placement {
 public:
  Placement(const ChartPicture& picture, QRectF plot) : picture_(picture), plot_(plot) {}
  double X(double position) const {
    const ChartAxis& x = picture_.x;
    return plot_.left() + (position - x.from) / (x.to - x.from) * plot_.width();
  }
  double Y(double position) const {
    const ChartAxis& y = picture_.y;
    return plot_.bottom() - (position - y.from) / (y.to - y.from) * plot_.height();
  }

 private:
  const ChartPicture& picture_;
  QRectF plot_;
};

// A legend entry's solid and dashed strokes, each followed by a quarter of its length.
double StrokesWidth(double stroke) {
  return 2.5 * stroke;
}

// The legend's grid: as many columns of equal width as the picture holds, labels whole.
struct LegendLayout {
  double entryWidth;
  double rowHeight;
  int columns;
  int rows;
  double height;  // the note's row included
};

LegendLayout LegendLayoutOf(const ChartPicture& picture, const QFontMetricsF& metrics,
                            double width) {
  double label = 0;
  for (const ChartLegendEntry& entry : picture.legend) {
    label = std::max(label, metrics.horizontalAdvance(Text(entry.label)));
  }
  const double stroke = kStroke * metrics.height() / kTextSize;
  LegendLayout layout{};
  layout.entryWidth = StrokesWidth(stroke) + label + 4 * metrics.averageCharWidth();
  layout.rowHeight = metrics.height() * 1.3;
  layout.columns = std::max(1, static_cast<int>(width / layout.entryWidth));
  const int entries = static_cast<int>(picture.legend.size());
  layout.columns = std::min(layout.columns, std::max(entries, 1));
  layout.rows = (entries + layout.columns - 1) / layout.columns;
  layout.height = (layout.rows + 1) * layout.rowHeight;
  return layout;
}

// A solid stroke, then a dashed one, of one colour, from (x, y): returns where they end.
double DrawStrokes(QPainter& painter, double x, double y, double stroke, QColor colour,
                   double width) {
  painter.setPen(LinePen(colour, width, false));
  painter.drawLine(QPointF(x, y), QPointF(x + stroke, y));
  const double gap = stroke / 4;
  painter.setPen(LinePen(colour, width, true));
  painter.drawLine(QPointF(x + stroke + gap, y), QPointF(x + 2 * stroke + gap, y));
  return x + StrokesWidth(stroke);
}

void DrawLegend(QPainter& painter, const ChartPicture& picture, const Fonts& fonts,
                const LegendLayout& layout, QRectF area) {
  painter.setFont(fonts.text);
  const QFontMetricsF metrics = painter.fontMetrics();
  const double stroke = kStroke * metrics.height() / kTextSize;
  const double width = std::max(1.0, kLineWidth * fonts.scale);
  const double gap = metrics.averageCharWidth();
  // The note: what solid and dashed stand for, in grey.
  double x = area.left();
  double middle = area.top() + layout.rowHeight / 2;
  const auto noteText = [&](const std::string& text) {
    painter.setPen(QColor(kNoteInk));
    const QRectF box(x, area.top(), metrics.horizontalAdvance(Text(text)) + gap, layout.rowHeight);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, Text(text));
    x += box.width() + 2 * gap;
  };
  painter.setPen(LinePen(QColor(kNoteInk), width, false));
  painter.drawLine(QPointF(x, middle), QPointF(x + stroke, middle));
  x += stroke + gap;
  noteText(picture.solidMeans);
  painter.setPen(LinePen(QColor(kNoteInk), width, true));
  painter.drawLine(QPointF(x, middle), QPointF(x + stroke, middle));
  x += stroke + gap;
  noteText(picture.dashedMeans);

  for (std::size_t i = 0; i < picture.legend.size(); ++i) {
    const ChartLegendEntry& entry = picture.legend[i];
    const int row = static_cast<int>(i) / layout.columns + 1;
    const int column = static_cast<int>(i) % layout.columns;
    const double left = area.left() + column * layout.entryWidth;
    const double top = area.top() + row * layout.rowHeight;
    const QColor colour(kPalette[entry.colour % kPalette.size()]);
    const double labelX =
        DrawStrokes(painter, left, top + layout.rowHeight / 2, stroke, colour, width);
    painter.setPen(QColor(kInk));
    painter.drawText(QRectF(labelX, top, area.right() - labelX, layout.rowHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, Text(entry.label));
  }
}

void DrawAxes(QPainter& painter, const ChartPicture& picture, const Fonts& fonts, QRectF plot,
              const Placement& place) {
  painter.setFont(fonts.text);
  const QFontMetricsF metrics = painter.fontMetrics();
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
    const QRectF label(x - width / 2, plot.bottom() + tick, width, metrics.height());
    // Ticks crowded at one end (decades below 0.01 %) keep the labels that have room.
    if (lastLabel.isNull() || label.left() > lastLabel.right() + gap) {
      painter.drawText(label, Qt::AlignCenter, Text(t.label));
      lastLabel = label;
    }
  }
  lastLabel = QRectF();
  for (const ChartTick& t : picture.y.ticks) {
    const double y = place.Y(t.position);
    painter.setPen(QPen(QColor(kGrid), 1));
    painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    painter.setPen(QPen(QColor(kInk), 1));
    painter.drawLine(QPointF(plot.left() - tick, y), QPointF(plot.left(), y));
    const QRectF label(0, y - metrics.height() / 2, plot.left() - tick - gap / 2, metrics.height());
    if (lastLabel.isNull() || label.bottom() < lastLabel.top()) {
      painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter, Text(t.label));
      lastLabel = label;
    }
  }
  painter.setPen(QPen(QColor(kInk), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(plot);
  // The axes' titles: x below its labels, y turned along the left edge.
  painter.drawText(QRectF(plot.left(), plot.bottom() + tick + metrics.height(), plot.width(),
                          metrics.height() * 1.5),
                   Qt::AlignCenter, Text(picture.x.title));
  painter.save();
  painter.translate(metrics.height() * 0.2, plot.center().y());
  painter.rotate(-90);
  painter.drawText(QRectF(-plot.height() / 2, 0, plot.height(), metrics.height() * 1.2),
                   Qt::AlignCenter, Text(picture.y.title));
  painter.restore();
}

void DrawLines(QPainter& painter, const ChartPicture& picture, const Fonts& fonts, QRectF plot,
               const Placement& place) {
  painter.save();
  painter.setClipRect(plot);
  painter.setBrush(Qt::NoBrush);
  const double width = std::max(1.0, kLineWidth * fonts.scale);
  for (const ChartLine& line : picture.lines) {
    painter.setPen(LinePen(QColor(kPalette[line.colour % kPalette.size()]), width, line.dashed));
    QPainterPath path;
    bool joined = false;
    for (const ChartPoint& point : line.points) {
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
    widest = std::max(widest, metrics.horizontalAdvance(Text(t.label)));
  }
  return widest;
}

}  // namespace

void PaintChart(const ChartPicture& picture, QPaintDevice& device) {
  QPainter painter(&device);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  const QRectF page(0, 0, picture.width, picture.height);
  painter.fillRect(page, Qt::white);
  const Fonts fonts = FontsFor(picture);

  const QFontMetricsF text(fonts.text, &device);
  const QFontMetricsF title(fonts.title, &device);
  const double margin = text.height();
  const QRectF titleBox =
      title.boundingRect(page.adjusted(margin, margin, -margin, 0),
                         Qt::AlignHCenter | Qt::TextWordWrap, Text(picture.title));
  painter.setFont(fonts.title);
  painter.setPen(QColor(kInk));
  painter.drawText(QRectF(margin, margin, page.width() - 2 * margin, titleBox.height()),
                   Qt::AlignHCenter | Qt::TextWordWrap, Text(picture.title));

  const LegendLayout legend = LegendLayoutOf(picture, text, page.width() - 2 * margin);
  const double left = margin + text.height() * 1.4 + WidestLabel(picture.y, text) + text.height();
  const double right = page.width() - margin - WidestLabel(picture.x, text) / 2;
  const double top = margin + titleBox.height() + margin;
  const double bottom =
      page.height() - margin - legend.height - margin - text.height() * (1.0 / 3 + 2.5);
  const QRectF plot(QPointF(left, top), QPointF(right, std::max(top + 1, bottom)));
  const Placement place(picture, plot);
  DrawAxes(painter, picture, fonts, plot, place);
  DrawLines(painter, picture, fonts, plot, place);
  DrawLegend(painter, picture, fonts, legend,
             QRectF(margin, page.height() - margin - legend.height, page.width() - 2 * margin,
                    legend.height));
}

}  // namespace kalvestro
