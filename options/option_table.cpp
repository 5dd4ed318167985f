/*
 * Holds the options and commands as two tables, built once and then only read. The checks in
 * options/ work from them: a command's entry says which options it takes and whether their values
 * may be lists, and an option's entry says whether it belongs to roc alone and which choices it
 * has. The two tables are tied together only by the option names, compared as text. ChoiceOf turns
 * a typed choice into the table's own spelling, so that its callers can compare exactly.
 */
#include "options/option_table.h"

#include <algorithm>

#include "arith/detection_terms.h"
#include "arith/threshold.h"
#include "chart/roc_picture.h"
#include "options/suggestion.h"
#include "tables/refusal.h"
#include "text/byte_text.h"
#include "text/number_text.h"

namespace kalvestro {

namespace {

// FullText may give no text; the description then has an empty place there.
std::string NumberText(double value) {
  return FullText(value).value_or("");
}

std::string Side(int pixels) {
  return std::to_string(pixels);
}

// An input of the points: a LIST.
OptionEntry Input(const char* name, std::string description, const char* brief) {
  // The last field, false, marks the option as not roc's own, so CheckOptionsOf checks it and
  // ReadChartOptions passes over it.
  return {name, "LIST", std::move(description), brief, ValueKind::Free, {}, false};
}

// CheckOptionsOf and ReadChartOptions walk the options in this order, so of two misplaced or
// repeated options in the same walk the earlier entry is the one refused. The numeric limits in
// the descriptions are built from the constants and follow them when they change.
std::vector<OptionEntry> MakeOptions() {
  return {
      Input("pfa",
            "False-alarm probability p(FA) in percent, 0 < P <= " + NumberText(kLargestPfa) + ".",
            "false-alarm probability p(FA) in percent"),
      Input("pd",
            "Wanted detection probability p(Riv.) in percent, 0 < PD <= " + NumberText(kLargestPd) +
                ".",
            "wanted detection probability p(Riv.) in percent"),
      Input("bw", "Bandwidth BW in hertz, above 0.", "bandwidth BW in hertz"),
      Input("rc", "RC time constant in seconds, above 0.", "RC time constant in seconds"),
      Input("snr", "Input Si/Ni in dB.", "input Si/Ni in dB"),
      Input("d",
            "Detection index d, " + NumberText(kLowestD) + " <= d <= " + NumberText(kHighestD) +
                ", instead of --bw, --rc and --snr.",
            "detection index d"),
      {"format", "FORMAT", "Output: text (default), csv, json or markdown.", "output format",
       ValueKind::Choice, std::vector<std::string>{"text", "csv", "json", "markdown"}, false},
      {"out",
       "FILE",
       "roc: the chart to write, FILE.svg, FILE.png or FILE.pdf, whole or not at all.",
       "the chart to write",
       ValueKind::ChartFile,
       {},
       true},
      {"x", "AXIS",
       "roc: snr (default) plots p(Riv.) against Si/Ni, a curve per p(FA); pfa plots it against "
       "p(FA) on normal-probability axes, a curve per d or per Si/Ni. At most " +
           std::to_string(kMostChartCurves) + " curves.",
       "what x shows", ValueKind::Choice, std::vector<std::string>{"snr", "pfa"}, true},
      {"y-scale", "SCALE", "roc: the p(Riv.) axis, linear (default along Si/Ni) or normal.",
       "the probability axis", ValueKind::Choice, std::vector<std::string>{"linear", "normal"},
       true},
      {"title",
       "TEXT",
       "roc: the chart's title instead of its own, UTF-8 without control characters.",
       "the title",
       ValueKind::Free,
       {},
       true},
      {"size",
       "WxH",
       "roc: the chart's size in pixels (points for a pdf), default " + Side(kChartWidth) + "x" +
           Side(kChartHeight) + ", each side from " + Side(kSmallestChartSide) + " to " +
           Side(kLargestChartSide) + "; one too small for the title and legend is refused.",
       "WIDTHxHEIGHT",
       ValueKind::Free,
       {},
       true},
  };
}

// The names in each options list must be spelled as in MakeOptions, since Takes compares text.
// Listing d lets a command be asked by index: sweep and roc list it, while detection and required
// do not and so refuse --d. Inputs::Point makes ListOf refuse commas and colons. roc leaves out
// format, so --format is refused for it.
std::vector<CommandEntry> MakeCommands() {
  return {
      {CommandName(Command::Detection),
       Command::Detection,
       "q, d and p(Riv.) of one point",
       {{"--pfa P --bw B --rc R --snr S", "q, d and p(Riv.) of one point"}},
       {"pfa", "bw", "rc", "snr", "format"},
       Inputs::Point,
       {{"detection --pfa 10 --bw 1000 --rc 10 --snr -20",
         "q, d and p(Riv.) of one point, as the window shows them, in full and against the exact "
         "theory."}}},
      {CommandName(Command::Sweep),
       Command::Sweep,
       "one row per p(FA) and point",
       {{"--pfa LIST (--bw LIST --rc LIST --snr LIST | --d LIST)", "one row per p(FA) and point"}},
       {"pfa", "bw", "rc", "snr", "d", "format"},
       Inputs::Lists,
       {{"sweep --pfa 10,1 --bw 1000 --rc 10 --snr -40:0:0.1 --format csv",
         "One row per p(FA) and Si/Ni; the Si/Ni are -40, -39.9, ..., 0 as typed."},
        {"sweep --pfa 1 --d 0:40:0.5 --format json",
         "The same over the detection index d given directly."}}},
      {CommandName(Command::Required),
       Command::Required,
       "the Si/Ni and d that a p(Riv.) needs",
       {{"--pfa LIST --pd LIST --bw LIST --rc LIST", "the Si/Ni and d that p(Riv.) PD needs"}},
       {"pfa", "pd", "bw", "rc", "format"},
       Inputs::Lists,
       {{"required --pfa 1,10 --pd 50,90,99 --bw 1000 --rc 10",
         "The Si/Ni and d that each wanted p(Riv.) needs, with the exact answers and why a value "
         "is blank."}}},
      {CommandName(Command::Roc),
       Command::Roc,
       "a chart of p(Riv.)",
       {{"--pfa LIST --bw LIST --rc LIST --snr LIST --out FILE.svg|.png|.pdf",
         "chart of p(Riv.) against Si/Ni"},
        {"--x pfa (--d LIST | --bw LIST --rc LIST --snr LIST) [--pfa LIST] --out FILE",
         "the ROC: p(Riv.) against p(FA)"}},
       {"pfa", "bw", "rc", "snr", "d", "out", "x", "y-scale", "title", "size"},
       Inputs::Lists,
       {{"roc --pfa 0.1,1,10 --bw 1000 --rc 10 --snr -30:-10:0.05 --out roc.svg",
         "A chart of p(Riv.) against Si/Ni."},
        {"roc --x pfa --d 1,4,9,16,25 --title \"ROC\" --size 1600x1000 --out roc.pdf",
         "The ROC: p(Riv.) against p(FA) on normal-probability axes, a curve per d."}}},
      {CommandName(Command::Accuracy),
       Command::Accuracy,
       "the report against the exact theory",
       {{"", "the report against the exact theory"}},
       {"format"},
       Inputs::Point,
       {{"accuracy --format markdown",
         "The report on how far the program's numbers stand from the exact theory."}}},
  };
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  // tolower needs a value that fits an unsigned char; a byte above 127 passed as a negative char
  // would be undefined behaviour.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

}  // namespace

const std::vector<OptionEntry>& Options() {
  // Built on the first call and kept until the process ends, so references to entries, such as the
  // one OptionNamed returns, stay valid.
  static const std::vector<OptionEntry> options = MakeOptions();
  return options;
}

const OptionEntry& OptionNamed(std::string_view name) {
  // The result of find_if is dereferenced without a test for the end, so the name must be known to
  // be in the table; typed text must not come here.
  return *std::find_if(Options().begin(), Options().end(),
                       [name](const OptionEntry& option) { return option.name == name; });
}

const std::vector<CommandEntry>& Commands() {
  static const std::vector<CommandEntry> commands = MakeCommands();
  return commands;
}

bool Takes(const CommandEntry& command, std::string_view option) {
  return std::find(command.options.begin(), command.options.end(), option) != command.options.end();
}

std::string CommandNames() {
  std::string names;
  for (std::size_t i = 0; i < Commands().size(); ++i) {
    // The first test wins for a single name, which therefore gets no "or"; with five names the
    // separators are nothing, three commas and one "or".
    names += (i == 0 ? "" : i + 1 == Commands().size() ? " or " : ", ");
    names += Commands()[i].name;
  }
  return names;
}

std::string ChoiceOf(const OptionEntry& option, std::string_view text) {
  const std::string lower = Lower(text);
  std::string names;
  for (const std::string& choice : option.choices) {
    // Only the typed text is lowered, so the choices must stand in lower case in the table or they
    // could never match: CSV becomes csv and is found.
    if (lower == choice) {
      return choice;
    }
    names += (names.empty() ? "" : ", ") + choice;
  }
  RefuseOption(option.name,
               Quoted(text) + " is not one of " + names + DidYouMean(text, option.choices));
}

}  // namespace kalvestro
