#include "cli/chart_options.h"

#include <algorithm>
#include <charconv>

#include "chart/roc_picture.h"
#include "chart/roc_series.h"
#include "cli/refusal_text.h"
#include "cli/whole_file.h"
#include "text/byte_text.h"

namespace kalvestro {

namespace {

constexpr int kSmallestSide = 300;
constexpr int kLargestSide = 10'000;

// Along p(FA) without --pfa: 0.01 % to 1 % in steps of 0.001, then to 49.5 % in steps of 0.01,
// fine enough to show each step of the window's q.
struct PfaStretch {
  int first;
  int last;
  double per;  // the p(FA) are first / per, ..., last / per
};
constexpr std::array<PfaStretch, 2> kDefaultPfas = {{{10, 1000, 1000}, {101, 4950, 100}}};

const std::vector<std::string> kRocInputs = {"pfa", "bw", "rc", "snr", "d"};

using Refusal = std::optional<std::string>;

// The one value of an option, or empty when it is not given.
std::string ValueOf(const OptionValues& values, const char* name) {
  const std::vector<std::string> given = values(name);
  return given.empty() ? std::string() : given.front();
}

bool Given(const OptionValues& values, const char* name) {
  return !values(name).empty();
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

Refusal Missing(const OptionValues& values, const std::vector<const char*>& names,
                const std::string& why) {
  for (const char* name : names) {
    if (!Given(values, name)) {
      return Dashed(name) + ": missing; " + why;
    }
  }
  return std::nullopt;
}

Refusal ReadAxes(const OptionValues& values, Request& request) {
  if (Given(values, "x")) {
    const std::string x = ValueOf(values, "x");
    if (x != "snr" && x != "pfa") {
      return "--x: " + Quoted(x) + " is not one of snr, pfa";
    }
    request.chart.x = x == "snr" ? RocAxis::Snr : RocAxis::Pfa;
  }
  // p(Riv.) against p(FA) is read on probability axes both ways, unless asked otherwise.
  request.chart.yScale =
      request.chart.x == RocAxis::Pfa ? ProbabilityScale::Normal : ProbabilityScale::Linear;
  if (Given(values, "y-scale")) {
    const std::string scale = ValueOf(values, "y-scale");
    if (scale != "linear" && scale != "normal") {
      return "--y-scale: " + Quoted(scale) + " is not one of linear, normal";
    }
    request.chart.yScale = scale == "linear" ? ProbabilityScale::Linear : ProbabilityScale::Normal;
  }
  return std::nullopt;
}

Refusal ReadAlongSnr(const OptionValues& values, const Request& request) {
  if (Given(values, "d")) {
    return std::string("--d: roc along Si/Ni takes --bw --rc --snr; --x pfa draws a curve per d");
  }
  if (auto missing = Missing(values, {"pfa", "bw", "rc", "snr"}, "roc along Si/Ni needs it")) {
    return missing;
  }
  const auto [min, max] =
      std::minmax_element(request.points.snrDb.begin(), request.points.snrDb.end());
  if (*min == *max) {
    return "--snr: " + Quoted(ValueOf(values, "snr")) +
           " is one Si/Ni; a chart needs FROM:TO:STEP of two or more";
  }
  if (!FitsChartAxis(*min, *max)) {
    return "--snr: " + Quoted(ValueOf(values, "snr")) +
           " spans too narrow or too wide a range for a chart axis (ticks of at most 15 digits, "
           "9 of them decimals)";
  }
  return std::nullopt;
}

Refusal ReadAlongPfa(const OptionValues& values, Request& request) {
  if (!Given(values, "d")) {
    if (auto missing = Missing(values, {"bw", "rc", "snr"}, "roc along p(FA) needs it or --d")) {
      return missing;
    }
  }
  if (!Given(values, "pfa")) {
    request.points.pfas = DefaultPfas();
  } else if (std::adjacent_find(request.points.pfas.begin(), request.points.pfas.end(),
                                std::not_equal_to<>()) == request.points.pfas.end()) {
    return "--pfa: " + Quoted(ValueOf(values, "pfa")) +
           " is one p(FA); a chart along p(FA) needs two or more";
  }
  return std::nullopt;
}

// The input with the most values names the refusal of too many curves.
Refusal CheckCurves(const Request& request) {
  const std::size_t curves = RocCurveCount(request.points, request.chart.x);
  if (curves <= kMostChartCurves) {
    return std::nullopt;
  }
  std::vector<std::pair<const char*, std::size_t>> inputs;
  if (request.chart.x == RocAxis::Snr) {
    inputs = {{"pfa", request.points.pfas.size()},
              {"bw", request.points.bws.size()},
              {"rc", request.points.rcs.size()}};
  } else if (ByIndex(request.points)) {
    inputs = {{"d", request.points.ds.size()}};
  } else {
    inputs = {{"snr", request.points.snrDb.size()},
              {"bw", request.points.bws.size()},
              {"rc", request.points.rcs.size()}};
  }
  const auto most = std::max_element(inputs.begin(), inputs.end(),
                                     [](auto a, auto b) { return a.second < b.second; });
  return Dashed(most->first) + ": " + std::to_string(curves) + " curves; a chart shows at most " +
         std::to_string(kMostChartCurves);
}

// A side of --size: digits only, within the limits; 0 when it is not.
int SideOf(std::string_view text) {
  int side = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), side);
  const bool whole = error == std::errc() && end == text.data() + text.size() && !text.empty() &&
                     text.front() != '-' && text.front() != '+';
  return whole && side >= kSmallestSide && side <= kLargestSide ? side : 0;
}

Refusal ReadSize(const OptionValues& values, Request& request) {
  if (!Given(values, "size")) {
    return std::nullopt;
  }
  const std::string text = ValueOf(values, "size");
  const std::size_t by = text.find('x');
  const int width = by == std::string::npos ? 0 : SideOf(std::string_view(text).substr(0, by));
  const int height = by == std::string::npos ? 0 : SideOf(std::string_view(text).substr(by + 1));
  if (width == 0 || height == 0) {
    return "--size: " + Quoted(text) + " is not WIDTHxHEIGHT, each from " +
           std::to_string(kSmallestSide) + " to " + std::to_string(kLargestSide);
  }
  request.chart.width = width;
  request.chart.height = height;
  return std::nullopt;
}

// The kind of chart a name's extension asks for, in any case.
std::optional<ChartFile> ChartFileOf(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || name.find('/', dot) != std::string::npos) {
    return std::nullopt;
  }
  std::string extension = name.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  static const std::array<std::pair<const char*, ChartFile>, 3> kFiles = {{
      {"svg", ChartFile::Svg},
      {"png", ChartFile::Png},
      {"pdf", ChartFile::Pdf},
  }};
  for (const auto& [suffix, kind] : kFiles) {
    if (extension == suffix) {
      return kind;
    }
  }
  return std::nullopt;
}

Refusal ReadOut(const OptionValues& values, Request& request) {
  if (!Given(values, "out")) {
    return std::string("--out: missing; roc needs it");
  }
  const std::string path = ValueOf(values, "out");
  const std::optional<ChartFile> kind = ChartFileOf(path);
  if (!kind) {
    return "--out: " + Quoted(path) + " does not end in .svg, .png or .pdf";
  }
  switch (TargetOf(path)) {
    case OutTarget::NoFolder:
      return "--out: the folder of " + Quoted(path) + " does not exist";
    case OutTarget::Folder:
      return "--out: " + Quoted(path) + " is a folder";
    case OutTarget::NotRegularFile:
      return "--out: " + Quoted(path) + " is not a regular file (a FIFO, a device or a socket)";
    case OutTarget::NewFile:
    case OutTarget::RegularFile:
      break;
  }
  request.out = path;
  request.chart.file = *kind;
  return std::nullopt;
}

}  // namespace

const std::array<ChartOption, 5>& ChartOptions() {
  static const std::array<ChartOption, 5> options = {{
      {"out", "FILE",
       "roc: the chart to write, FILE.svg, FILE.png or FILE.pdf, whole or not at all."},
      {"x", "AXIS",
       "roc: snr (default) plots p(Riv.) against Si/Ni, a curve per p(FA); pfa plots it against "
       "p(FA) on normal-probability axes, a curve per d or per Si/Ni. At most " +
           std::to_string(kMostChartCurves) + " curves."},
      {"y-scale", "SCALE", "roc: the p(Riv.) axis, linear (default along Si/Ni) or normal."},
      {"title", "TEXT", "roc: the chart's title instead of its own."},
      {"size", "WxH",
       "roc: the chart's size in pixels (points for a pdf), default " +
           std::to_string(kChartWidth) + "x" + std::to_string(kChartHeight) + ", each side from " +
           std::to_string(kSmallestSide) + " to " + std::to_string(kLargestSide) + "."},
  }};
  return options;
}

bool RocTakes(const std::string& option) {
  return std::find(kRocInputs.begin(), kRocInputs.end(), option) != kRocInputs.end() ||
         std::any_of(ChartOptions().begin(), ChartOptions().end(),
                     [&option](const ChartOption& entry) { return option == entry.name; });
}

std::optional<std::string> ReadChartOptions(const OptionValues& values, const char* command,
                                            Request& request) {
  for (const ChartOption& option : ChartOptions()) {
    const std::size_t given = values(option.name).size();
    if (given > 0 && request.command != Command::Roc) {
      return Dashed(option.name) + ": " + command + " does not take this option";
    }
    if (given > 1) {
      return Dashed(option.name) + ": given more than once";
    }
  }
  if (request.command != Command::Roc) {
    return std::nullopt;
  }
  if (auto refusal = ReadAxes(values, request)) {
    return refusal;
  }
  Refusal refusal = request.chart.x == RocAxis::Snr ? ReadAlongSnr(values, request)
                                                    : ReadAlongPfa(values, request);
  if (!refusal) {
    refusal = CheckCurves(request);
  }
  if (!refusal) {
    refusal = ReadSize(values, request);
  }
  if (!refusal) {
    refusal = ReadOut(values, request);
  }
  request.chart.title = ValueOf(values, "title");
  return refusal;
}

}  // namespace kalvestro
