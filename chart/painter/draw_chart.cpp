// The chart drawing, loaded by kalvestro-table for roc only, so that the table commands never load
// Qt Gui. It paints a ChartPicture offscreen into the bytes of an SVG, PNG or PDF file.

#include <QBuffer>
#include <QGuiApplication>
#include <QHashSeed>
#include <QImage>
#include <QImageWriter>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <QXmlStreamReader>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>
#include <string>
#include <string_view>

#include "chart/chart_fit.h"
#include "chart/chart_picture.h"
#include "chart/memory_probe.h"
#include "chart/painter/chart_painter.h"
#include "text/out_of_memory.h"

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

constexpr char kUnfinished[] = "the painting could not be finished";

// A name under a file, where no folder can be.
constexpr char kNoFolder[] = "/dev/null/kalvestro";

// Why the bytes are not well-formed XML, or an empty text: an SVG that a parser refuses is never
// passed off as written.
std::string WhyNotXml(const QByteArray& bytes) {
  QXmlStreamReader reader(bytes);
  while (!reader.atEnd()) {
    reader.readNext();
  }
  if (!reader.hasError()) {
    return {};
  }
  return "the SVG would not be XML (line " + std::to_string(reader.lineNumber()) + ": " +
         reader.errorString().toStdString() + ")";
}

// The PDF's date: the time of the run, or SOURCE_DATE_EPOCH where reproducible builds set it, so
// that the same chart is the same file.
constexpr std::time_t kNow = -1;
constexpr std::time_t kLastDate = 253'402'300'799;  // the end of 9999, the last four-digit year

std::string SourceDate(std::time_t& date) {
  date = kNow;
  const char* given = std::getenv("SOURCE_DATE_EPOCH");
  if (given == nullptr || *given == '\0') {
    return {};
  }
  const std::string_view text(given);
  long long seconds = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (error != std::errc() || end != text.data() + text.size() || seconds < 0 ||
      seconds > kLastDate) {
    return "SOURCE_DATE_EPOCH is not a whole number of seconds from 1970 to the end of 9999";
  }
  date = static_cast<std::time_t>(seconds);
  return {};
}

// Qt writes the creation date in the local time zone, whose suffix ("Z" or "+01'00'") sets the
// file's length: a dated PDF is written in UTC, so that it is the same file in every zone. The
// drawing runs in a process of its own, so no other time is read in the changed zone.
void DateInUtc() {
  qputenv("TZ", "UTC0");
  tzset();
}

// Writes date over the creation date Qt wrote, in as many bytes, so that the offsets of the
// file's objects stay right.
std::string Dated(QByteArray& pdf, std::time_t date) {
  constexpr std::string_view kField = "/CreationDate (D:";
  const qsizetype start = pdf.indexOf(kField.data());
  const qsizetype end = start < 0 ? -1 : pdf.indexOf(')', start);
  std::tm utc{};
  if (end < 0 || gmtime_r(&date, &utc) == nullptr) {
    return "cannot find the PDF's date to set it from SOURCE_DATE_EPOCH";
  }
  const qsizetype from = start + static_cast<qsizetype>(kField.size());
  std::array<char, 32> text{};
  const int length =
      std::snprintf(text.data(), text.size(), "%04d%02d%02d%02d%02d%02dZ", utc.tm_year + 1900,
                    utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
  if (length != end - from) {
    return "cannot set the PDF's date from SOURCE_DATE_EPOCH";
  }
  pdf.replace(from, length, text.data(), length);
  return {};
}

// Each drawing returns why it failed, or an empty text.
std::string DrawSvg(const ChartPicture& picture, QBuffer& buffer) {
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(QSize(picture.width, picture.height));
  svg.setViewBox(QRect(0, 0, picture.width, picture.height));
  svg.setResolution(kSvgResolution);
  // Qt writes the title element's text as it is given.
  svg.setTitle(QString::fromStdString(picture.title).toHtmlEscaped());
  if (!PaintChart(picture, svg)) {
    return kUnfinished;
  }
  return WhyNotXml(buffer.data());
}

// Into memory, a valid image fails to encode only when memory runs out: libpng says so in a
// warning and Qt's writer with a plain false, or the buffer cannot grow.
std::string EncodePng(const QImage& image, QBuffer& buffer) {
  QImageWriter writer(&buffer, "png");
  if (writer.write(image)) {
    return "";
  }
  if (writer.error() == QImageWriter::UnsupportedFormatError) {
    return "cannot encode the PNG: " + writer.errorString().toStdString();
  }
  return std::string(kOutOfMemory) + " while encoding the PNG";
}

std::string DrawPng(const ChartPicture& picture, QBuffer& buffer) {
  QImage image(picture.width, picture.height, QImage::Format_RGB32);
  if (image.isNull()) {
    return std::string(kOutOfMemory) + " for a picture of " + std::to_string(picture.width) +
           " by " + std::to_string(picture.height) + " pixels";
  }
  if (!PaintChart(picture, image)) {
    return kUnfinished;
  }
  return EncodePng(image, buffer);
}

std::string DrawPdf(const ChartPicture& picture, QBuffer& buffer) {
  std::time_t date = 0;
  const std::string badDate = SourceDate(date);
  if (!badDate.empty()) {
    return badDate;
  }
  if (date != kNow) {
    DateInUtc();
  }
  {
    QPdfWriter pdf(&buffer);
    pdf.setCreator(kProgram);
    pdf.setTitle(QString::fromStdString(picture.title));
    pdf.setResolution(kPdfResolution);
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    if (!pdf.setPageSize(QPageSize(QSizeF(picture.width, picture.height), QPageSize::Point))) {
      return "cannot make a PDF page of that size";
    }
    if (!PaintChart(picture, pdf)) {
      return kUnfinished;
    }
  }
  return date == kNow ? "" : Dated(buffer.buffer(), date);
}

// Why the picture cannot be drawn readably at its size, or an empty text.
std::string SizeRefusal(const ChartPicture& picture) {
  const QImage probe(1, 1, QImage::Format_RGB32);
  QtMeasures measures(probe);
  return WhyItDoesNotFit(picture, measures.Measuring());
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

extern "C" __attribute__((visibility("default"))) kalvestro::ChartDrawing kalvestro_draw_chart(
    int version, const kalvestro::ChartPicture* picture, std::string* bytes, std::string* error) {
  using kalvestro::ChartDrawing;
  if (version != kalvestro::kChartPictureVersion) {
    *error = "the chart drawing belongs to another build of kalvestro-table";
    return ChartDrawing::Failed;
  }
  try {
    // Qt's hashes (the fonts a PDF embeds among them) in the same order at every run.
    QHashSeed::setDeterministicGlobalSeed();
    qInstallMessageHandler(kalvestro::Quiet);
    // Charts are drawn offscreen whatever platform the environment names: a file needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Nor a runtime folder: Qt looks for one as it starts, and makes it where it is missing
    // (XDG_RUNTIME_DIR, or $TMPDIR/runtime-$USER). Under a file it finds none and makes none.
    qputenv("XDG_RUNTIME_DIR", kalvestro::kNoFolder);
    qputenv("TMPDIR", kalvestro::kNoFolder);
    // Qt's own warnings are silenced above; a debugging setting must not make them end the program.
    qunsetenv("QT_FATAL_WARNINGS");
    qunsetenv("QT_FATAL_CRITICALS");
    int argc = 1;
    char program[sizeof kalvestro::kProgram];
    std::copy(std::begin(kalvestro::kProgram), std::end(kalvestro::kProgram), program);
    char* argv[] = {program, nullptr};
    QGuiApplication application(argc, argv);
    *error = kalvestro::SizeRefusal(*picture);
    // Where memory ran short as Qt found its fonts, fontconfig gives up silently and Qt takes the
    // first font it has (a TeX math font, seen under an address-space limit): its measures would
    // refuse a size that fits, and its drawing be in the wrong font.
    if (kalvestro::CannotMap(kalvestro::kMemoryProbe)) {
      throw std::bad_alloc();
    }
    if (!error->empty()) {
      return ChartDrawing::DoesNotFit;
    }
    QByteArray drawn;
    QBuffer buffer(&drawn);
    buffer.open(QIODevice::WriteOnly);
    const std::string failure = kalvestro::Draw(*picture, buffer);
    if (!failure.empty()) {
      *error = "cannot draw the chart: " + failure;
      return ChartDrawing::Failed;
    }
    bytes->assign(drawn.constData(), static_cast<std::size_t>(drawn.size()));
    return ChartDrawing::Drawn;
  } catch (const std::bad_alloc&) {
    *error = kalvestro::kOutOfMemory;
    return ChartDrawing::Failed;
  }
}
