#include "cli/read_request.h"

#include <algorithm>
#include <array>

#include "arith/detection_index.h"
#include "cli/chart_options.h"
#include "cli/list_grammar.h"
#include "cli/refusal.h"
#include "cli/suggestion.h"
#include "text/byte_text.h"
#include "text/number_text.h"

namespace kalvestro {

namespace {

bool Given(const OptionValues& values, const char* name) {
  return !values(name).empty();
}

std::string ValueOf(const OptionValues& values, const char* name) {
  return values(name).front();
}

Format FormatOf(std::string_view text) {
  static const std::array<std::pair<std::string_view, Format>, 4> kFormats = {{
      {"text", Format::Text},
      {"csv", Format::Csv},
      {"json", Format::Json},
      {"markdown", Format::Markdown},
  }};
  const std::string name = ChoiceOf(OptionNamed("format"), text);
  return std::find_if(kFormats.begin(), kFormats.end(),
                      [&name](const auto& entry) { return entry.first == name; })
      ->second;
}

bool ReplacedByIndex(const std::string& name) {
  return name == "bw" || name == "rc" || name == "snr";
}

// Every option given belongs to the command, once; every option it needs is there. --d stands for
// --bw, --rc and --snr where the command takes it. roc's own options are checked with the chart.
void CheckOptionsOf(const CommandEntry& entry, const OptionValues& values) {
  const bool byIndex = Takes(entry, "d") && Given(values, "d");
  for (const OptionEntry& option : Options()) {
    if (option.roc) {
      continue;
    }
    const std::string name = option.name;
    const std::size_t given = values(option.name).size();
    if (given > 0 && !Takes(entry, name)) {
      Refuse(Dashed(name) + ": " + entry.name + " does not take this option");
    }
    if (given > 1) {
      Refuse(Dashed(name) + ": given more than once");
    }
    if (given > 0 && byIndex && ReplacedByIndex(name)) {
      Refuse(Dashed(name) + ": give either --d or --bw, --rc and --snr");
    }
  }
  for (const std::string& name : entry.needed) {
    if (!(byIndex && ReplacedByIndex(name)) && !Given(values, name.c_str())) {
      Refuse(Dashed(name) + ": missing; " + entry.name + " needs it");
    }
  }
}

// Each p(FA) repeats every other list: the limit is on the rows, not on one list alone.
void CheckRowCount(const PointGrid& points) {
  const std::array<std::pair<const char*, std::size_t>, 6> lists = {{
      {"pfa", points.pfas.size()},
      {"pd", points.pds.size()},
      {"bw", points.bws.size()},
      {"rc", points.rcs.size()},
      {"snr", points.snrDb.size()},
      {"d", points.ds.size()},
  }};
  std::size_t rows = 1;
  std::string names;
  std::string sizes;
  bool over = false;
  for (const auto& [name, size] : lists) {
    if (size == 0) {
      continue;
    }
    over = over || rows > kMaxRows / size;
    rows = over ? rows : rows * size;
    names += (names.empty() ? "" : ", ") + Dashed(name);
    sizes += (sizes.empty() ? "" : " x ") + std::to_string(size);
  }
  if (over || rows > kMaxRows) {
    Refuse(names + ": " + sizes + " values give more than " + std::to_string(kMaxRows) + " rows");
  }
}

// d grows with Si/Ni, BW and RC, all of them positive: a Si/Ni whose d passes the largest double
// at the smallest BW and RC given leaves every row it is in blank.
void CheckIndicesFinite(const PointGrid& points) {
  if (points.snrDb.empty() || points.bws.empty() || points.rcs.empty()) {
    return;
  }
  const double snr = *std::max_element(points.snrDb.begin(), points.snrDb.end());
  const double bw = *std::min_element(points.bws.begin(), points.bws.end());
  const double rc = *std::min_element(points.rcs.begin(), points.rcs.end());
  // The core skips a d that is not finite. At 0 dB d is 2 * BW * RC: past the largest number
  // there, it is past it at every Si/Ni, and BW and RC are to blame.
  if (DetectionIndex(bw, rc, 0).outcome != CalcOutcome::Computed) {
    Refuse("--bw, --rc: BW " + FullText(bw).value_or("") + " and RC " + FullText(rc).value_or("") +
           " give a d past the largest number at every Si/Ni");
  }
  if (DetectionIndex(bw, rc, snr).outcome != CalcOutcome::Computed) {
    Refuse("--snr: " + FullText(snr).value_or("") +
           " gives a d past the largest number at every BW and RC given");
  }
}

}  // namespace

const CommandEntry& CommandNamed(const std::vector<std::string>& words) {
  const std::string names = CommandNames();
  if (words.empty()) {
    Refuse("no command given (" + names + "; see --help)");
  }
  if (words.size() > 1) {
    Refuse("unexpected argument " + Quoted(words[1]));
  }
  std::vector<std::string> known;
  for (const CommandEntry& entry : Commands()) {
    if (words[0] == entry.name) {
      return entry;
    }
    known.push_back(entry.name);
  }
  const std::string suggestion = DidYouMean(words[0], known);
  Refuse("unknown command " + Quoted(words[0]) +
         (suggestion.empty() ? " (" + names + ")" : suggestion));
}

Request ReadRequest(const CommandEntry& command, const OptionValues& values) {
  CheckOptionsOf(command, values);
  Request request;
  request.command = command.command;
  if (Given(values, "format")) {
    request.format = FormatOf(ValueOf(values, "format"));
  }
  const std::array<std::tuple<const char*, std::vector<double>*, Bounds>, 6> lists = {{
      {"pfa", &request.points.pfas, PfaBounds},
      {"pd", &request.points.pds, PdBounds},
      {"bw", &request.points.bws, PositiveBounds},
      {"rc", &request.points.rcs, PositiveBounds},
      {"snr", &request.points.snrDb, AnyBounds},
      {"d", &request.points.ds, IndexBounds},
  }};
  for (const auto& [name, list, bounds] : lists) {
    if (Given(values, name)) {
      *list = ListOf(name, ValueOf(values, name), command.inputs, bounds);
    }
  }
  CheckRowCount(request.points);
  CheckIndicesFinite(request.points);
  ReadChartOptions(values, command.name, request);
  return request;
}

}  // namespace kalvestro
