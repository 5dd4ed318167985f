// roc's own options: the axes, the chart's size and file, and the checks that a chart can show
// the curves asked.

#include "cli/chart_options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <optional>

#include "chart/chart_text.h"
#include "chart/roc_picture.h"
#include "chart/roc_series.h"
#include "cli/refusal.h"
#include "cli/whole_file.h"
#include "text/byte_text.h"

namespace kalvestro {

namespace {

// Along p(FA) without --pfa: 0.01 % to 1 % in steps of 0.001, then to 49.5 % in steps of 0.01,
// fine enough to show each step of the window's q.
struct PfaStretch {
  int first;
  int last;
  double per;  // the p(FA) are first / per, ..., last / per
};
// The first stretch runs from 10 / 1000 = 0.01 to 1000 / 1000 = 1, the second from 101 / 100 =
// 1.01 to 4950 / 100 = 49.5. Starting the second at 101 keeps 1 from appearing twice.
constexpr std::array<PfaStretch, 2> kDefaultPfas = {{{10, 1000, 1000}, {101, 4950, 100}}};

// The one value of an option, or empty when it is not given.
std::string ValueOf(const OptionValues& values, const char* name) {
  const std::vector<std::string> given = values(name);
  // An option given as empty text looks the same here as one not given; callers that must tell
  // them apart ask Given.
  return given.empty() ? std::string() : given.front();
}

bool Given(const OptionValues& values, const char* name) {
  return !values(name).empty();
}

std::vector<double> DefaultPfas() {
  std::vector<double> pfas;
  for (const PfaStretch& stretch : kDefaultPfas) {
    // Counting in whole numbers keeps rounding errors from adding up, as they would if a step were
    // added to a double again and again.
    for (int k = stretch.first; k <= stretch.last; ++k) {
      // A correctly rounded quotient: the double nearest the decimal.
      pfas.push_back(k / stretch.per);
    }
  }
  return pfas;
}

void CheckGiven(const OptionValues& values, const std::vector<const char*>& names,
                const std::string& why) {
  // The order of names decides which option the user hears of when several are missing.
  for (const char* name : names) {
    if (!Given(values, name)) {
      Refuse(Dashed(name) + ": missing; " + why);
    }
  }
}

void ReadAxes(const OptionValues& values, Request& request) {
  // x is settled first, since the default y scale below depends on it. Without --x the request
  // keeps the axis it came with.
  if (Given(values, "x")) {
    const std::string x = ChoiceOf(OptionNamed("x"), ValueOf(values, "x"));
    request.chart.x = x == "snr" ? RocAxis::Snr : RocAxis::Pfa;
  }
  // p(Riv.) against p(FA) is read on probability axes both ways, unless asked otherwise.
  request.chart.yScale =
      request.chart.x == RocAxis::Pfa ? ProbabilityScale::Normal : ProbabilityScale::Linear;
  if (Given(values, "y-scale")) {
    const std::string scale = ChoiceOf(OptionNamed("y-scale"), ValueOf(values, "y-scale"));
    request.chart.yScale = scale == "linear" ? ProbabilityScale::Linear : ProbabilityScale::Normal;
  }
}

void CheckAlongSnr(const OptionValues& values, const Request& request) {
  if (Given(values, "d")) {
    Refuse("--d: roc along Si/Ni takes --bw --rc --snr; --x pfa draws a curve per d");
  }
  // This must come before the range is read: with --snr present the list has a value, so the
  // iterators below can be dereferenced.
  CheckGiven(values, {"pfa", "bw", "rc", "snr"}, "roc along Si/Ni needs it");
  // The list is in the order typed, so its ends need not be its extremes.
  const auto [min, max] =
      std::minmax_element(request.points.snrDb.begin(), request.points.snrDb.end());
  // Comparing values rather than counting them also refuses a list that repeats one Si/Ni, such as
  // -10,-10.
  if (*min == *max) {
    Refuse("--snr: " + Quoted(ValueOf(values, "snr")) +
           " is one Si/Ni; a chart needs FROM:TO:STEP of two or more");
  }
  if (!FitsChartAxis(*min, *max)) {
    Refuse("--snr: " + Quoted(ValueOf(values, "snr")) +
           " spans too narrow or too wide a range for a chart axis (ticks of at most 15 digits, "
           "9 of them decimals)");
  }
}

void ReadAlongPfa(const OptionValues& values, Request& request) {
  // With --d the curves are named directly, so BW, RC and Si/Ni are not asked for.
  if (!Given(values, "d")) {
    CheckGiven(values, {"bw", "rc", "snr"}, "roc along p(FA) needs it or --d");
  }
  if (!Given(values, "pfa")) {
    // The default fills the list only here, after the inputs were read. Otherwise the search looks
    // for two neighbours that differ: 1,2 has such a pair, while 1 and 1,1 have none and are
    // refused.
    request.points.pfas = DefaultPfas();
  } else if (std::adjacent_find(request.points.pfas.begin(), request.points.pfas.end(),
                                std::not_equal_to<>()) == request.points.pfas.end()) {
    Refuse("--pfa: " + Quoted(ValueOf(values, "pfa")) +
           " is one p(FA); a chart along p(FA) needs two or more");
  }
}

// The input with the most values names the refusal of too many curves.
void CheckCurves(const Request& request) {
  const std::size_t curves = RocCurveCount(request.points, request.chart.x);
  if (curves <= kMostChartCurves) {
    return;
  }
  // Only the inputs that tell curves apart are listed; the one along the x axis adds points to a
  // curve, not curves.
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
  // Of equal counts the first listed wins. With 2 p(FA), 5 BW and 1 RC, --bw is named.
  const auto most = std::max_element(inputs.begin(), inputs.end(),
                                     [](auto a, auto b) { return a.second < b.second; });
  Refuse(Dashed(most->first) + ": " + std::to_string(curves) + " curves; a chart shows at most " +
         std::to_string(kMostChartCurves));
}

// A side of --size: digits only, within the limits; 0 when it is not.
int SideOf(std::string_view text) {
  int side = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), side);
  // The whole text must be used up, so 640px fails, and a number too large for an int comes back
  // as an error. A sign is refused even where the value would be in range.
  const bool whole = error == std::errc() && end == text.data() + text.size() && !text.empty() &&
                     text.front() != '-' && text.front() != '+';
  // Zero can stand for a refused side only as long as the smallest side allowed is above it.
  return whole && side >= kSmallestChartSide && side <= kLargestChartSide ? side : 0;
}

void ReadSize(const OptionValues& values, Request& request) {
  if (!Given(values, "size")) {
    return;
  }
  const std::string text = ValueOf(values, "size");
  // The split is at the first x. In 640x480x2 the height is then read from 480x2, which SideOf
  // turns down. Without an x both sides are 0 and the size is refused.
  const std::size_t by = text.find('x');
  const int width = by == std::string::npos ? 0 : SideOf(std::string_view(text).substr(0, by));
  const int height = by == std::string::npos ? 0 : SideOf(std::string_view(text).substr(by + 1));
  if (width == 0 || height == 0) {
    Refuse("--size: " + Quoted(text) + " is not WIDTHxHEIGHT, each from " +
           std::to_string(kSmallestChartSide) + " to " + std::to_string(kLargestChartSide));
  }
  request.chart.width = width;
  request.chart.height = height;
}

void ReadTitle(const OptionValues& values, Request& request) {
  request.chart.title = ValueOf(values, "title");
  // An absent title is checked too, as empty text.
  const std::string fault = ChartTextFault(request.chart.title);
  if (!fault.empty()) {
    Refuse("--title: " + Quoted(request.chart.title) + " " + fault);
  }
}

// The kind of chart a name's extension asks for, in any case.
std::optional<ChartFile> ChartFileOf(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  // A slash after the last dot means that the dot belongs to a folder: plots.d/chart has no
  // extension.
  if (dot == std::string::npos || name.find('/', dot) != std::string::npos) {
    return std::nullopt;
  }
  std::string extension = name.substr(dot + 1);
  // The lambda takes an unsigned char because std::tolower is undefined for negative values, which
  // bytes above 0x7F can be as plain char.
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

void ReadOut(const OptionValues& values, Request& request) {
  if (!Given(values, "out")) {
    Refuse("--out: missing; roc needs it");
  }
  const std::string path = ValueOf(values, "out");
  const std::optional<ChartFile> kind = ChartFileOf(path);
  if (!kind) {
    Refuse("--out: " + Quoted(path) + " does not end in .svg, .png or .pdf");
  }
  // The cases that refuse have no break, and kind is dereferenced after the check above, so this
  // function relies on Refuse not returning.
  switch (TargetOf(path)) {
    case OutTarget::NoFolder:
      // When the path is a link, the folder that does not exist is that of its target, so the
      // reason names the target as well.
      if (const std::string target = LinkTarget(path); target != path) {
        Refuse("--out: " + Quoted(path) + " is a link to " + Quoted(target) +
               ", whose folder does not exist");
      }
      Refuse("--out: the folder of " + Quoted(path) + " does not exist");
    case OutTarget::Folder:
      Refuse("--out: " + Quoted(path) + " is a folder");
    case OutTarget::NotRegularFile:
      Refuse("--out: " + Quoted(path) + " is not a regular file (a FIFO, a device or a socket)");
    case OutTarget::EndlessLinks:
      Refuse("--out: " + Quoted(path) + " is a link that leads to no file (a loop of links)");
    // PATH_MAX counts the closing null byte, hence "fewer than"; NAME_MAX does not, hence "at
    // most".
    case OutTarget::NameTooLong:
      Refuse("--out: " + Quoted(path) + " is too long a name: " + std::to_string(path.size()) +
             " bytes, where the system takes fewer than " + std::to_string(PATH_MAX) +
             ", and at most " + std::to_string(NAME_MAX) + " between two slashes");
    case OutTarget::ProcessLink:
      Refuse("--out: " + Quoted(path) +
             " leads through /proc to whatever the program has open there (as /dev/stdout does), "
             "not to a file to replace");
    // A new file and an existing regular file are both accepted; the latter is not refused for
    // being there already.
    case OutTarget::NewFile:
    case OutTarget::RegularFile:
      break;
  }
  request.out = path;
  request.chart.file = *kind;
}

}  // namespace

void ReadChartOptions(const OptionValues& values, const char* command, Request& request) {
  // Only options marked roc are counted; the others have 0 and pass through. Another command is
  // refused for an option it does not take before any repeat of it is noticed.
  for (const OptionEntry& option : Options()) {
    const std::size_t given = option.roc ? values(option.name).size() : 0;
    if (given > 0 && request.command != Command::Roc) {
      Refuse(Dashed(option.name) + ": " + command + " does not take this option");
    }
    if (given > 1) {
      Refuse(Dashed(option.name) + ": given more than once");
    }
  }
  if (request.command != Command::Roc) {
    return;
  }
  // The axes come first because x picks the check that follows. Curves are counted once the inputs
  // are known to be complete, and the output path is looked at last, after every other option has
  // passed.
  ReadAxes(values, request);
  if (request.chart.x == RocAxis::Snr) {
    CheckAlongSnr(values, request);
  } else {
    ReadAlongPfa(values, request);
  }
  CheckCurves(request);
  ReadSize(values, request);
  ReadTitle(values, request);
  ReadOut(values, request);
}

}  // namespace kalvestro
