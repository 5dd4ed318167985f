#include "cli/chart_options.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <string>

#include "cli/byte_text.h"
#include "cli/roc_picture.h"
#include "cli/roc_series.h"
#include "cli/whole_file.h"

namespace kalvestro {

namespace {

constexpr int kSmallestSide = 300;
constexpr int kLargestSide = 10'000;

// Along p(FA) without --pfa: 0.01 % to 1 % in steps of 0.001, then to 49.5 % in steps of 0.01,
// fine enough to show each step of the window's q.
struct PfaStretch {
  int first;
  int last;
  double per;  // the p(FA) is first / per, ..., last / per
};
constexpr std::array<PfaStretch, 2> kDefaultPfas = {{{10, 1000, 1000}, {101, 4950, 100}}};

const QStringList kRocInputs = {"pfa", "bw", "rc", "snr", "d"};

QString Dashed(const char* name) {
  return QString("--") + name;
}

// The user's text as a refusal shows it, on one line.
QString Shown(const QString& text) {
  return QString::fromStdString(Printable(BytesOfText(text)));
}

// Whether the option is on the command line; asks nothing about options the parser lacks.
bool Given(const QCommandLineParser& parser, const QString& name) {
  return parser.optionNames().contains(name);
}

std::vector<double> DefaultPfas() {
  std::vector<double> pfas;
  for (const PfaStretch& stretch : kDefaultPfas) {
    for (int k = stretch.first; k <= stretch.last; ++k) {
      // A correctly rounded quotient: the double nearest the decimal.
      pfas.push_back(k / stretch.per);
    }
  }
  return pfas;
}

std::optional<QString> Missing(const QCommandLineParser& parser, const QStringList& names,
                               const QString& why) {
  for (const QString& name : names) {
    if (!Given(parser, name)) {
      return QString("--%1: missing; %2").arg(name, why);
    }
  }
  return std::nullopt;
}

std::optional<QString> ReadAxes(const QCommandLineParser& parser, Request& request) {
  if (Given(parser, "x")) {
    const QString x = parser.value("x");
    if (x != "snr" && x != "pfa") {
      return QString("--x: '%1' is not one of snr, pfa").arg(Shown(x));
    }
    request.x = x == "snr" ? RocAxis::Snr : RocAxis::Pfa;
  }
  if (Given(parser, "y-scale")) {
    const QString scale = parser.value("y-scale");
    if (scale != "linear" && scale != "normal") {
      return QString("--y-scale: '%1' is not one of linear, normal").arg(Shown(scale));
    }
    request.yScale = scale == "linear" ? ProbabilityScale::Linear : ProbabilityScale::Normal;
  }
  if (request.x == RocAxis::Pfa) {
    // p(Riv.) against p(FA) is read on probability axes both ways.
    request.yScale = Given(parser, "y-scale") ? request.yScale : ProbabilityScale::Normal;
  }
  return std::nullopt;
}

std::optional<QString> ReadInputs(const QCommandLineParser& parser, Request& request) {
  if (request.x == RocAxis::Snr) {
    if (Given(parser, "d")) {
      return QString("--d: roc along Si/Ni takes --bw --rc --snr; --x pfa draws a curve per d");
    }
    if (auto missing = Missing(parser, {"pfa", "bw", "rc", "snr"}, "roc along Si/Ni needs it")) {
      return missing;
    }
    const auto [min, max] = std::minmax_element(request.snrDb.begin(), request.snrDb.end());
    if (*min == *max) {
      return QString("--snr: '%1' is one Si/Ni; a chart needs FROM:TO:STEP of two or more")
          .arg(Shown(parser.value("snr")));
    }
    if (!FitsChartAxis(*min, *max)) {
      return QString(
                 "--snr: '%1' spans too narrow or too wide a range for a chart axis (ticks of "
                 "at most 15 digits, 9 of them decimals)")
          .arg(Shown(parser.value("snr")));
    }
    return std::nullopt;
  }
  if (Given(parser, "d") && (Given(parser, "bw") || Given(parser, "rc") || Given(parser, "snr"))) {
    return QString("--d: give either --d or --bw --rc --snr");
  }
  if (!Given(parser, "d")) {
    if (auto missing = Missing(parser, {"bw", "rc", "snr"}, "roc along p(FA) needs it or --d")) {
      return missing;
    }
  }
  if (!Given(parser, "pfa")) {
    request.pfas = DefaultPfas();
  } else if (std::adjacent_find(request.pfas.begin(), request.pfas.end(), std::not_equal_to<>()) ==
             request.pfas.end()) {
    return QString("--pfa: '%1' is one p(FA); a chart along p(FA) needs two or more")
        .arg(Shown(parser.value("pfa")));
  }
  return std::nullopt;
}

// The input with the most values names the refusal of too many curves.
std::optional<QString> CheckCurves(const Request& request) {
  const std::size_t curves = RocCurveCount(request);
  if (curves <= kMostChartCurves) {
    return std::nullopt;
  }
  std::vector<std::pair<const char*, std::size_t>> inputs;
  if (request.x == RocAxis::Snr) {
    inputs = {{"pfa", request.pfas.size()}, {"bw", request.bws.size()}, {"rc", request.rcs.size()}};
  } else if (ByIndex(request)) {
    inputs = {{"d", request.ds.size()}};
  } else {
    inputs = {
        {"snr", request.snrDb.size()}, {"bw", request.bws.size()}, {"rc", request.rcs.size()}};
  }
  const auto most = std::max_element(inputs.begin(), inputs.end(),
                                     [](auto a, auto b) { return a.second < b.second; });
  return QString("%1: %2 curves; a chart shows at most %3")
      .arg(Dashed(most->first))
      .arg(curves)
      .arg(kMostChartCurves);
}

std::optional<QString> ReadSize(const QCommandLineParser& parser, Request& request) {
  if (!Given(parser, "size")) {
    return std::nullopt;
  }
  const QString text = parser.value("size");
  static const QRegularExpression kSize("^([0-9]{1,6})x([0-9]{1,6})$");
  const QRegularExpressionMatch match = kSize.match(text);
  const int width = match.hasMatch() ? match.captured(1).toInt() : 0;
  const int height = match.hasMatch() ? match.captured(2).toInt() : 0;
  if (std::min(width, height) < kSmallestSide || std::max(width, height) > kLargestSide) {
    return QString("--size: '%1' is not WIDTHxHEIGHT, each from %2 to %3")
        .arg(Shown(text))
        .arg(kSmallestSide)
        .arg(kLargestSide);
  }
  request.width = width;
  request.height = height;
  return std::nullopt;
}

std::optional<QString> ReadOut(const QCommandLineParser& parser, Request& request) {
  if (!Given(parser, "out")) {
    return QString("--out: missing; roc needs it");
  }
  const QString path = parser.value("out");
  const std::string bytes = BytesOfText(path);
  const QString shown = QString::fromStdString(Printable(bytes));
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix != "svg" && suffix != "png" && suffix != "pdf") {
    return QString("--out: '%1' does not end in .svg, .png or .pdf").arg(shown);
  }
  switch (TargetOf(bytes)) {
    case OutTarget::NoFolder:
      return QString("--out: the folder of '%1' does not exist").arg(shown);
    case OutTarget::Folder:
      return QString("--out: '%1' is a folder").arg(shown);
    case OutTarget::NotRegularFile:
      return QString("--out: '%1' is not a regular file (a FIFO, a device or a socket)").arg(shown);
    case OutTarget::NewFile:
    case OutTarget::RegularFile:
      break;
  }
  request.out = bytes;
  request.chartFile = suffix == "svg"   ? ChartFile::Svg
                      : suffix == "png" ? ChartFile::Png
                                        : ChartFile::Pdf;
  return std::nullopt;
}

}  // namespace

const std::array<ChartOption, 5>& ChartOptions() {
  static const std::array<ChartOption, 5> options = {{
      {"out", "FILE",
       QString("roc: the chart to write, FILE.svg, FILE.png or FILE.pdf, whole or not at all; at "
               "most %1 curves.")
           .arg(kMostChartCurves)},
      {"x", "AXIS",
       "roc: snr (default) plots p(Riv.) against Si/Ni, a curve per p(FA); pfa plots it against "
       "p(FA) on normal-probability axes, a curve per d or per Si/Ni."},
      {"y-scale", "SCALE", "roc: the p(Riv.) axis, linear (default along Si/Ni) or normal."},
      {"title", "TEXT", "roc: the chart's title instead of its own."},
      {"size", "WxH",
       QString("roc: the chart's size in pixels (points for a pdf), default %1x%2.")
           .arg(kChartWidth)
           .arg(kChartHeight)},
  }};
  return options;
}

bool RocTakes(const QString& option) {
  return kRocInputs.contains(option) ||
         std::any_of(ChartOptions().begin(), ChartOptions().end(),
                     [&option](const ChartOption& entry) { return option == entry.name; });
}

std::optional<QString> ReadChartOptions(const QCommandLineParser& parser, const char* command,
                                        Request& request) {
  for (const ChartOption& option : ChartOptions()) {
    const qsizetype given = parser.values(option.name).size();
    if (given > 0 && request.command != Command::Roc) {
      return QString("%1: %2 does not take this option").arg(Dashed(option.name), command);
    }
    if (given > 1) {
      return QString("%1: given more than once").arg(Dashed(option.name));
    }
  }
  if (request.command != Command::Roc) {
    return std::nullopt;
  }
  for (const auto& read : {ReadAxes, ReadInputs}) {
    if (auto refusal = read(parser, request)) {
      return refusal;
    }
  }
  if (auto refusal = CheckCurves(request)) {
    return refusal;
  }
  if (Given(parser, "title")) {
    request.title = parser.value("title").toStdString();
  }
  for (const auto& read : {ReadSize, ReadOut}) {
    if (auto refusal = read(parser, request)) {
      return refusal;
    }
  }
  return std::nullopt;
}

}  // namespace kalvestro
