/*
 * Turns the words and options of a command line into a Question. CommandNamed picks the command's
 * entry, and ReadRequest works through it: which options are there, then the format and the lists,
 * then the limits that need all lists together, and last roc's chart. The order matters, because
 * later steps rely on earlier ones: ValueOf and ListOf run only on options already known to belong
 * to the command and to be given once.
 */
#include "options/read_request.h"

#include <algorithm>
#include <array>

#include "options/chart_options.h"
#include "options/list_grammar.h"
#include "options/suggestion.h"
#include "tables/question_checks.h"
#include "text/byte_text.h"

namespace kalvestro {

namespace {

bool Given(const OptionValues& values, const char* name) {
  return !values(name).empty();
}

std::string ValueOf(const OptionValues& values, const char* name) {
  // Call only after Given has said yes: front on an empty vector is undefined behaviour.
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
  // Dereferenced without a test for the end, so kFormats must have an entry for each choice that
  // the option table lists for format.
  return std::find_if(kFormats.begin(), kFormats.end(),
                      [&name](const auto& entry) { return entry.first == name; })
      ->second;
}

// The text given for each option, for the checks' refusals.
Asker AskerOf(const OptionValues& values) {
  // The lambda holds values by reference, so the Asker must not outlive the values it was made
  // from.
  return {Dashed, [&values](std::string_view name) {
            const std::vector<std::string> given = values(std::string(name).c_str());
            return given.empty() ? std::string() : given.front();
          }};
}

// Every option given belongs to the command, once; every option it needs is there. --d stands for
// --bw, --rc and --snr where the command takes it. roc's own options are checked with the chart.
void CheckOptionsOf(const CommandEntry& entry, const OptionValues& values, const Asker& asker) {
  // Counts --d only where the command takes it; for detection this stays false and --d is refused
  // in the loop below.
  const bool byIndex = Takes(entry, "d") && Given(values, "d");
  for (const OptionEntry& option : Options()) {
    if (option.roc) {
      continue;
    }
    const std::string name = option.name;
    const std::size_t given = values(option.name).size();
    if (given > 0 && !Takes(entry, name)) {
      RefuseOption(name, entry.name + std::string(" does not take this option"));
    }
    if (given > 1) {
      RefuseOption(name, "given more than once");
    }
    if (given > 0) {
      CheckBesideIndex(name, byIndex, asker);
    }
  }
  CheckNeeded(
      entry.command, byIndex,
      [&values](std::string_view name) { return Given(values, std::string(name).c_str()); }, asker);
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

Question ReadRequest(const CommandEntry& command, const OptionValues& values) {
  const Asker asker = AskerOf(values);
  CheckOptionsOf(command, values, asker);
  Question request;
  request.command = command.command;
  if (Given(values, "format")) {
    request.format = FormatOf(ValueOf(values, "format"));
  }
  // The pointers lead into request, so the lists are filled in place.
  const std::array<std::pair<const char*, std::vector<double>*>, 6> lists = {{
      {"pfa", &request.points.pfas},
      {"pd", &request.points.pds},
      {"bw", &request.points.bws},
      {"rc", &request.points.rcs},
      {"snr", &request.points.snrDb},
      {"d", &request.points.ds},
  }};
  for (const auto& [name, list] : lists) {
    if (Given(values, name)) {
      *list = ListOf(name, ValueOf(values, name), command.inputs);
    }
  }
  // Needs every list filled, since the rows are a product: --pfa 1:40:0.0001 gives 390001 values
  // and --d 0:40:1 gives 41, too many together though each list passes alone.
  CheckRowCount(request.points, asker);
  CheckIndicesFinite(request.points, asker);
  ReadChartOptions(values, command.name, asker, request);
  return request;
}

}  // namespace kalvestro
