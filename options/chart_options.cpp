// roc's own options: the axes, the chart's size and file's kind; tables/ checks that a chart can
// show the curves asked.

#include "options/chart_options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "chart/chart_text.h"
#include "chart/roc_picture.h"
#include "tables/question_checks.h"
#include "text/byte_text.h"

namespace kalvestro {

namespace {

// The one value of an option, or empty when it is not given.
std::string ValueOf(const OptionValues& values, const char* name) {
  // Goes by how many values came, not by their text, so an option given as an empty string still
  // counts as given.
  const std::vector<std::string> given = values(name);
  return given.empty() ? std::string() : given.front();
}

bool Given(const OptionValues& values, const char* name) {
  return !values(name).empty();
}

void ReadAxes(const OptionValues& values, Question& request) {
  if (Given(values, "x")) {
    // ChoiceOf has refused anything outside the table and returns the table's lower-case spelling,
    // so SNR arrives as snr, and whatever is not snr here can only be pfa.
    const std::string x = ChoiceOf(OptionNamed("x"), ValueOf(values, "x"));
    request.chart.x = x == "snr" ? RocAxis::Snr : RocAxis::Pfa;
  }
  // p(Riv.) against p(FA) is read on probability axes both ways, unless asked otherwise.
  request.chart.yScale =
      request.chart.x == RocAxis::Pfa ? ProbabilityScale::Normal : ProbabilityScale::Linear;
  // Read after the x axis, whose choice has just set the default that this replaces.
  if (Given(values, "y-scale")) {
    const std::string scale = ChoiceOf(OptionNamed("y-scale"), ValueOf(values, "y-scale"));
    request.chart.yScale = scale == "linear" ? ProbabilityScale::Linear : ProbabilityScale::Normal;
  }
}

// A side of --size: digits only, within the limits; 0 when it is not.
int SideOf(std::string_view text) {
  int side = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), side);
  // from_chars stops at the first byte it cannot use and itself accepts a leading minus, so both
  // are ruled out here: 800px ends early, -800 starts with a sign, and a number too big for an int
  // comes back as an error. Each gives 0.
  const bool whole = error == std::errc() && end == text.data() + text.size() && !text.empty() &&
                     text.front() != '-' && text.front() != '+';
  return whole && side >= kSmallestChartSide && side <= kLargestChartSide ? side : 0;
}

void ReadSize(const OptionValues& values, Question& request) {
  if (!Given(values, "size")) {
    return;
  }
  const std::string text = ValueOf(values, "size");
  const std::size_t by = text.find('x');
  // The split is at the first lower-case x: 1600x1000 gives 1600 and 1000, while 800x600x2 leaves
  // 600x2 as the height, which SideOf turns into 0. Without an x both sides are 0, so one refusal
  // covers every case.
  const int width = by == std::string::npos ? 0 : SideOf(std::string_view(text).substr(0, by));
  const int height = by == std::string::npos ? 0 : SideOf(std::string_view(text).substr(by + 1));
  if (width == 0 || height == 0) {
    RefuseOption("size", Quoted(text) + " is not WIDTHxHEIGHT, each from " +
                             std::to_string(kSmallestChartSide) + " to " +
                             std::to_string(kLargestChartSide));
  }
  request.chart.width = width;
  request.chart.height = height;
}

void ReadTitle(const OptionValues& values, Question& request) {
  // When no title is given this is the empty string, which goes through the same check.
  request.chart.title = ValueOf(values, "title");
  const std::string fault = ChartTextFault(request.chart.title);
  if (!fault.empty()) {
    RefuseOption("title", Quoted(request.chart.title) + " " + fault);
  }
}

// The kind of chart a name's extension asks for, in any case.
std::optional<ChartFile> ChartFileOf(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  // A slash after the last dot means that the dot belongs to a directory: charts.svg/roc has no
  // extension.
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

void ReadOut(const OptionValues& values, Question& request) {
  if (!Given(values, "out")) {
    RefuseOption("out", "missing; roc needs it");
  }
  const std::string path = ValueOf(values, "out");
  const std::optional<ChartFile> kind = ChartFileOf(path);
  if (!kind) {
    RefuseOption("out", Quoted(path) + " does not end in .svg, .png or .pdf");
  }
  request.out = path;
  request.chart.file = *kind;
}

}  // namespace

void ReadChartOptions(const OptionValues& values, const char* command, const Asker& asker,
                      Question& request) {
  for (const OptionEntry& option : Options()) {
    // Options that are not roc's own count as 0 here; ReadRequest has them checked by
    // CheckOptionsOf before it calls this.
    const std::size_t given = option.roc ? values(option.name).size() : 0;
    if (given > 0 && request.command != Command::Roc) {
      RefuseOption(option.name, std::string(command) + " does not take this option");
    }
    if (given > 1) {
      RefuseOption(option.name, "given more than once");
    }
  }
  if (request.command != Command::Roc) {
    return;
  }
  ReadAxes(values, request);
  // The axes must be settled before CheckChart sees the request. Size, title and file name are
  // read after it, so its refusal comes before any of theirs.
  CheckChart(request, asker);
  ReadSize(values, request);
  ReadTitle(values, request);
  ReadOut(values, request);
}

}  // namespace kalvestro
