#include "cli/roc_chart.h"

#include <QChart>
#include <QCoreApplication>
#include <QFile>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QImage>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QPen>
#include <QSaveFile>
#include <QScreen>
#include <QSvgGenerator>
#include <QValueAxis>
#include <array>

#include "analysis/operating_points.h"
#include "cli/number_text.h"

namespace kalvestro {

namespace {

constexpr QSize kChartSize(1200, 800);
constexpr int kTitlePoints = 15;
constexpr int kTextPoints = 11;
constexpr qreal kCurveWidth = 2.5;
// One colour per p(FA), told apart in print and by colour-blind readers.
constexpr std::array<QRgb, 6> kCurveColours = {0x0072B2, 0xD55E00, 0x009E73,
                                               0xCC79A7, 0xE69F00, 0x56B4E9};

QString NumberText(double value) {
  return QString::fromStdString(FullText(value).value_or(""));
}

QLineSeries* Curve(const QString& name, QColor colour, Qt::PenStyle style) {
  auto* series = new QLineSeries;
  series->setName(name);
  QPen pen(colour, kCurveWidth, style);
  pen.setCapStyle(Qt::FlatCap);
  series->setPen(pen);
  return series;
}

// The window's own numbers solid, the exact theory dashed in the same colour. A point the window
// leaves blank is left out.
void AddCurves(QChart& chart, const std::vector<OperatingPoint>& points, std::size_t first,
               std::size_t count, QColor colour) {
  const QString pfa = "p(FA) " + NumberText(points[first].pfa) + " %";
  QLineSeries* program = Curve(pfa, colour, Qt::SolidLine);
  QLineSeries* exact = Curve(pfa + ", exact theory", colour, Qt::DashLine);
  for (std::size_t i = first; i < first + count; ++i) {
    const OperatingPoint& point = points[i];
    if (point.pRiv.outcome == CalcOutcome::Computed) {
      program->append(point.snrDb, point.pRiv.value);
    }
    if (FullText(point.pExact)) {
      exact->append(point.snrDb, point.pExact);
    }
  }
  chart.addSeries(program);
  chart.addSeries(exact);
}

QValueAxis* Axis(const QString& title, QFont font) {
  auto* axis = new QValueAxis;
  axis->setTitleText(title);
  axis->setTitleFont(font);
  axis->setLabelsFont(font);
  axis->setLabelFormat("%g");
  return axis;
}

void BuildChart(QChart& chart, const Request& request) {
  QFont text = chart.font();
  text.setPointSize(kTextPoints);
  QFont title = text;
  title.setPointSize(kTitlePoints);
  chart.setTitleFont(title);
  chart.setTitle("p(Riv.) against Si/Ni, BW " + NumberText(request.bws.front()) + " Hz, RC " +
                 NumberText(request.rcs.front()) + " s");
  chart.legend()->setFont(text);
  chart.legend()->setAlignment(Qt::AlignBottom);
  // A short stroke of each curve's own pen, so the legend tells solid from dashed.
  chart.legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
  chart.setBackgroundRoundness(0);

  const auto points =
      OperatingPoints(request.pfas, request.bws.front(), request.rcs.front(), request.snrDb);
  const std::size_t perPfa = request.snrDb.size();
  for (std::size_t k = 0; k < request.pfas.size(); ++k) {
    AddCurves(chart, points, k * perPfa, perPfa, QColor(kCurveColours[k % kCurveColours.size()]));
  }
  QValueAxis* x = Axis("Si/Ni dB", text);
  x->setRange(request.snrDb.front(), request.snrDb.back());
  x->applyNiceNumbers();
  x->setMinorTickCount(4);
  QValueAxis* y = Axis("p(Riv.) %", text);
  y->setRange(0, 100);
  y->setTickCount(11);
  chart.addAxis(x, Qt::AlignBottom);
  chart.addAxis(y, Qt::AlignLeft);
  for (QAbstractSeries* series : chart.series()) {
    series->attachAxis(x);
    series->attachAxis(y);
  }
}

void Paint(QGraphicsScene& scene, QPaintDevice& device) {
  QPainter painter(&device);
  painter.setRenderHint(QPainter::Antialiasing);
  scene.render(&painter, QRectF(QPointF(0, 0), kChartSize), QRectF(QPointF(0, 0), kChartSize));
}

bool Save(QGraphicsScene& scene, QSaveFile& file, ChartFile kind) {
  if (kind == ChartFile::Svg) {
    QSvgGenerator svg;
    svg.setOutputDevice(&file);
    svg.setSize(kChartSize);
    svg.setViewBox(QRect(QPoint(0, 0), kChartSize));
    svg.setTitle("ROC");
    // The chart laid its text out for the screen; the same resolution keeps the fonts' size.
    svg.setResolution(qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch()));
    Paint(scene, svg);
    return true;
  }
  QImage image(kChartSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  Paint(scene, image);
  return image.save(&file, "PNG");
}

}  // namespace

QString WriteRocChart(const Request& request) {
  QGraphicsScene scene;
  auto* chart = new QChart;
  scene.addItem(chart);
  BuildChart(*chart, request);
  chart->setGeometry(QRectF(QPointF(0, 0), kChartSize));
  // Lets the chart lay out its axes and legend before it is painted.
  QCoreApplication::processEvents();

  const QString out = QFile::decodeName(request.out.c_str());
  QSaveFile file(out);
  if (!file.open(QIODevice::WriteOnly) || !Save(scene, file, request.chartFile) || !file.commit()) {
    return QString("--out: cannot write '%1': %2").arg(out, file.errorString());
  }
  return {};
}

}  // namespace kalvestro
