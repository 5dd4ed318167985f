// The chart drawing, loaded by kalvestro-table for roc only, so that the table commands never load
// Qt Gui. It paints a ChartPicture offscreen into the bytes of an SVG, PNG or PDF file.

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <new>
#include <string>

#include "chart/chart_data.h"
#include "chart/painter/chart_painter.h"

namespace kalvestro {

namespace {

// What the file says made it, and the only argument Qt sees: the user's arguments never reach
// Qt's own option parsing.
constexpr char kProgram[] = "kalvestro-table";
constexpr int kSvgResolution = 96;
constexpr int kPdfResolution = 72;  // one unit a point

// Qt's warnings (no XDG_RUNTIME_DIR, fonts) are not the user's business: the one line about a
// failure is the program's own.
void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// Each drawing returns why it failed, or an empty text.
std::string DrawSvg(const ChartPicture& picture, QBuffer& buffer) {
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(QSize(picture.width, picture.height));
  svg.setViewBox(QRect(0, 0, picture.width, picture.height));
  svg.setResolution(kSvgResolution);
  svg.setTitle(QString::fromStdString(picture.title));
  PaintChart(picture, svg);
  return {};
}

std::string DrawPng(const ChartPicture& picture, QBuffer& buffer) {
  QImage image(picture.width, picture.height, QImage::Format_RGB32);
  if (image.isNull()) {
    return "out of memory for a picture of " + std::to_string(picture.width) + " by " +
           std::to_string(picture.height) + " pixels";
  }
  PaintChart(picture, image);
  return image.save(&buffer, "PNG") ? "" : "cannot encode the PNG";
}

std::string DrawPdf(const ChartPicture& picture, QBuffer& buffer) {
  QPdfWriter pdf(&buffer);
  pdf.setCreator(kProgram);
  pdf.setTitle(QString::fromStdString(picture.title));
  pdf.setResolution(kPdfResolution);
  pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
  if (!pdf.setPageSize(QPageSize(QSizeF(picture.width, picture.height), QPageSize::Point))) {
    return "cannot make a PDF page of that size";
  }
  PaintChart(picture, pdf);
  return {};
}

std::string Draw(const ChartPicture& picture, QBuffer& buffer) {
  switch (picture.file) {
    case ChartFile::Svg:
      return DrawSvg(picture, buffer);
    case ChartFile::Png:
      return DrawPng(picture, buffer);
    case ChartFile::Pdf:
      break;
  }
  return DrawPdf(picture, buffer);
}

}  // namespace

}  // namespace kalvestro

extern "C" __attribute__((visibility("default"))) bool kalvestro_draw_chart(
    int version, const kalvestro::ChartPicture* picture, std::string* bytes, std::string* error) {
  if (version != kalvestro::kChartPictureVersion) {
    *error = "the chart drawing belongs to another build of kalvestro-table";
    return false;
  }
  try {
    qInstallMessageHandler(kalvestro::Quiet);
    // Charts are drawn offscreen whatever platform the environment names: a file needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's own warnings are silenced above; a debugging setting must not make them end the program.
    qunsetenv("QT_FATAL_WARNINGS");
    qunsetenv("QT_FATAL_CRITICALS");
    int argc = 1;
    char program[sizeof kalvestro::kProgram];
    std::copy(std::begin(kalvestro::kProgram), std::end(kalvestro::kProgram), program);
    char* argv[] = {program, nullptr};
    QGuiApplication application(argc, argv);
    QByteArray drawn;
    QBuffer buffer(&drawn);
    buffer.open(QIODevice::WriteOnly);
    const std::string failure = kalvestro::Draw(*picture, buffer);
    if (!failure.empty()) {
      *error = "cannot draw the chart: " + failure;
      return false;
    }
    bytes->assign(drawn.constData(), static_cast<std::size_t>(drawn.size()));
    return true;
  } catch (const std::bad_alloc&) {
    *error = "out of memory";
    return false;
  }
}
