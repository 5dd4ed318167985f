#include "cli/command_line.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "arith/detection_index.h"
#include "arith/detection_terms.h"
#include "arith/threshold.h"
#include "cli/argument_bytes.h"
#include "cli/chart_options.h"
#include "cli/refusal_text.h"
#include "kalvestro_version.h"
#include "text/byte_text.h"
#include "text/number_text.h"
#include "text/strict_number.h"
#include "text/value_range.h"

namespace kalvestro {

namespace {

constexpr double kLargestPd = 100;

// The command line reaches Qt's parser as text that gives back the bytes given, whatever they are.
std::string Bytes(const QString& text) {
  return BytesOfText(text);
}

std::string Number(double value) {
  return FullText(value).value_or("");
}

std::string LimitsHelp() {
  return "0 < P <= " + Number(kLargestPfa);
}

struct OptionEntry {
  const char* name;
  const char* valueName;
  std::string description;
};

const std::vector<OptionEntry>& Options() {
  static const std::vector<OptionEntry> options = {
      {"pfa", "LIST", "False-alarm probability p(FA) in percent, " + LimitsHelp() + "."},
      {"pd", "LIST",
       "Wanted detection probability p(Riv.) in percent, 0 < PD <= " + Number(kLargestPd) + "."},
      {"bw", "LIST", "Bandwidth BW in hertz, above 0."},
      {"rc", "LIST", "RC time constant in seconds, above 0."},
      {"snr", "LIST", "Input Si/Ni in dB."},
      {"d", "LIST",
       "Detection index d, " + Number(kLowestD) + " <= d <= " + Number(kHighestD) +
           ", instead of --bw, --rc and --snr."},
      {"format", "FORMAT", "Output: text (default), csv, json or markdown."},
  };
  return options;
}

enum class Inputs { Point, Lists };

struct CommandEntry {
  const char* name;
  Command command;
  std::vector<std::string> needed;  // every option it needs; --format is always optional
  bool takesFormat;
  Inputs inputs;
  bool takesIndex;  // --d instead of --bw, --rc and --snr
};

const std::array<CommandEntry, 5>& Commands() {
  static const std::array<CommandEntry, 5> commands = {
      CommandEntry{
          "detection", Command::Detection, {"pfa", "bw", "rc", "snr"}, true, Inputs::Point, false},
      CommandEntry{"sweep", Command::Sweep, {"pfa", "bw", "rc", "snr"}, true, Inputs::Lists, true},
      CommandEntry{
          "required", Command::Required, {"pfa", "pd", "bw", "rc"}, true, Inputs::Lists, false},
      // roc's needs depend on its x axis: ReadChartOptions checks them.
      CommandEntry{"roc", Command::Roc, {}, false, Inputs::Lists, true},
      CommandEntry{"accuracy", Command::Accuracy, {}, true, Inputs::Point, false},
  };
  return commands;
}

std::string Description() {
  const std::string rows = std::to_string(kMaxRows);
  return "Tables, ROC charts and the exact-theory comparison for KALVESTRO's detection "
         "arithmetic.\n"
         "\n"
         "Commands:\n"
         "  detection --pfa P --bw B --rc R --snr S        q, d and p(Riv.) of one point\n"
         "  sweep --pfa LIST (--bw LIST --rc LIST --snr LIST | --d LIST)\n"
         "                                                 one row per p(FA) and point\n"
         "  required --pfa LIST --pd LIST --bw LIST --rc LIST\n"
         "                                                 the Si/Ni and d that p(Riv.) PD needs\n"
         "  roc --pfa LIST --bw LIST --rc LIST --snr LIST --out FILE.svg|.png|.pdf\n"
         "                                                 chart of p(Riv.) against Si/Ni\n"
         "  roc --x pfa (--d LIST | --bw LIST --rc LIST --snr LIST) [--pfa LIST] --out FILE\n"
         "                                                 the ROC: p(Riv.) against p(FA)\n"
         "  accuracy                                       the report against the exact theory\n"
         "\n"
         "A LIST is values separated by commas, each a number or a range FROM:TO:STEP. A range's\n"
         "points are the decimal numbers FROM + k * STEP, worked out exactly from the digits "
         "typed,\n"
         "up to TO and including it when a step lands on it; each is then the double nearest to "
         "it.\n"
         "sweep, required and roc give one row per combination of the values, in the order given,\n"
         "the last option of the command's line above varying fastest; at most " +
         rows +
         " rows.\n"
         "Numbers take '.' as the decimal point and may have an exponent. Text and markdown show "
         "q,\n"
         "d and p(Riv.) as the window shows them; csv and json carry every number in full.\n"
         "An option takes one dash or two: -d is --d, -x is --x.\n"
         "\n"
         "Exit status: 0 done, 1 the output could not be written (or memory ran out), 2 a bad\n"
         "command line.";
}

// Why the command line is refused, thrown within this file only.
struct Refusal {
  std::string reason;
};

[[noreturn]] void Refuse(std::string reason) {
  throw Refusal{std::move(reason)};
}

// What a refusal adds when the option's text holds a comma that may be a decimal one.
std::string CommaHint(std::string_view whole) {
  return whole.find(',') == std::string_view::npos
             ? ""
             : " (in " + Quoted(whole) + ", ',' separates values; the decimal point is '.')";
}

double NumberOf(std::string_view option, std::string_view text, std::string_view whole) {
  const StrictNumber read = ReadStrictNumber(text);
  switch (read.fault) {
    case NumberFault::None:
      // -0 is 0: it prints so.
      return read.value == 0 ? 0.0 : read.value;
    case NumberFault::OutOfRange:
      Refuse(Dashed(option) + ": " + Quoted(text) + " is out of the range of numbers" +
             CommaHint(whole));
    case NumberFault::NotFinite:
      Refuse(Dashed(option) + ": " + Quoted(text) + " is not a finite number" + CommaHint(whole));
    case NumberFault::NotANumber:
      break;
  }
  Refuse(Dashed(option) + ": " + Quoted(text) + " is not a number" + CommaHint(whole));
}

std::vector<double> RangeOf(std::string_view option, std::string_view text,
                            std::string_view whole) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t colon = text.find(':', start);
    parts.push_back(text.substr(start, colon - start));
    if (colon == std::string_view::npos) {
      break;
    }
    start = colon + 1;
  }
  if (parts.size() != 3) {
    Refuse(Dashed(option) + ": " + Quoted(text) + " is neither a number nor FROM:TO:STEP");
  }
  for (std::string_view part : parts) {
    NumberOf(option, part, whole);
  }
  ValueRange range = ExpandRange(parts[0], parts[1], parts[2], kMaxRows);
  switch (range.fault) {
    case RangeFault::None:
      return std::move(range.points);
    case RangeFault::StepNotPositive:
      Refuse(Dashed(option) + ": STEP " + std::string(parts[2]) + " is not above 0");
    case RangeFault::ToBelowFrom:
      Refuse(Dashed(option) + ": TO " + std::string(parts[1]) + " is below FROM " +
             std::string(parts[0]));
    case RangeFault::TooManyDigits:
      Refuse(Dashed(option) + ": " + Quoted(text) + " needs more than " +
             std::to_string(kRangeDigits) + " digits to count its points exactly");
    case RangeFault::TooManyPoints:
      break;
  }
  Refuse(Dashed(option) + ": " + Quoted(text) + " gives more than " + std::to_string(kMaxRows) +
         " points");
}

// The values of a LIST, ranges expanded, each checked by accepted: "" for a value it takes, else
// what follows "VALUE is" in the refusal.
template <typename Accepted>
std::vector<double> ListOf(std::string_view option, std::string_view whole, Inputs inputs,
                           Accepted accepted) {
  if (inputs == Inputs::Point && whole.find_first_of(",:") != std::string_view::npos) {
    Refuse(Dashed(option) + ": " + Quoted(whole) +
           ": this command takes one value (',' separates values; the decimal point is '.')");
  }
  std::vector<double> values;
  for (std::size_t start = 0;;) {
    const std::size_t comma = whole.find(',', start);
    const std::string_view item = whole.substr(start, comma - start);
    if (item.find(':') == std::string_view::npos) {
      values.push_back(NumberOf(option, item, whole));
    } else {
      const std::vector<double> range = RangeOf(option, item, whole);
      if (range.size() > kMaxRows - std::min(kMaxRows, values.size())) {
        Refuse(Dashed(option) + ": " + Quoted(whole) + " gives more than " +
               std::to_string(kMaxRows) + " values");
      }
      values.insert(values.end(), range.begin(), range.end());
    }
    if (comma == std::string_view::npos) {
      break;
    }
    start = comma + 1;
  }
  for (double value : values) {
    if (const std::string bounds = accepted(value); !bounds.empty()) {
      Refuse(Dashed(option) + ": " + Number(value) + " is " + bounds + CommaHint(whole));
    }
  }
  return values;
}

std::string PfaBounds(double pfa) {
  return pfa > 0 && pfa <= kLargestPfa ? "" : "outside 0 < p(FA) <= " + Number(kLargestPfa);
}

std::string PdBounds(double pd) {
  return pd > 0 && pd <= kLargestPd ? "" : "outside 0 < p(Riv.) <= " + Number(kLargestPd);
}

// At 0 the window gives no d, and below it a d whose p(Riv.) it leaves blank.
std::string PositiveBounds(double value) {
  return value > 0 ? "" : "not above 0, where the window gives a p(Riv.)";
}

std::string IndexBounds(double d) {
  return IndexInRange(d) ? ""
                         : "outside " + Number(kLowestD) + " <= d <= " + Number(kHighestD) +
                               ", where the window gives a p(Riv.)";
}

std::string AnyBounds(double) {
  return "";
}

Format FormatOf(std::string_view text) {
  static const std::array<std::pair<std::string_view, Format>, 4> kFormats = {{
      {"text", Format::Text},
      {"csv", Format::Csv},
      {"json", Format::Json},
      {"markdown", Format::Markdown},
  }};
  for (const auto& [name, format] : kFormats) {
    if (text == name) {
      return format;
    }
  }
  Refuse("--format: " + Quoted(text) + " is not one of text, csv, json, markdown");
}

// "detection, sweep, required, roc or accuracy", from the table.
std::string CommandNames() {
  std::string names;
  for (std::size_t i = 0; i < Commands().size(); ++i) {
    names += (i == 0 ? "" : i + 1 == Commands().size() ? " or " : ", ");
    names += Commands()[i].name;
  }
  return names;
}

const CommandEntry& CommandOf(const QStringList& positional) {
  const std::string names = CommandNames();
  if (positional.isEmpty()) {
    Refuse("no command given (" + names + "; see --help)");
  }
  if (positional.size() > 1) {
    Refuse("unexpected argument " + Quoted(Bytes(positional[1])));
  }
  for (const CommandEntry& entry : Commands()) {
    if (positional[0] == entry.name) {
      return entry;
    }
  }
  Refuse("unknown command " + Quoted(Bytes(positional[0])) + " (" + names + ")");
}

bool Needs(const CommandEntry& entry, const std::string& name) {
  return std::find(entry.needed.begin(), entry.needed.end(), name) != entry.needed.end();
}

// Every option given belongs to the command, once; every option it needs is there. --d stands for
// --bw, --rc and --snr where the command takes it.
void CheckOptionsOf(const CommandEntry& entry, const QCommandLineParser& parser) {
  const bool byIndex = entry.takesIndex && parser.isSet("d");
  for (const OptionEntry& option : Options()) {
    const std::string name = option.name;
    const bool belongs = Needs(entry, name) || (name == "format" && entry.takesFormat) ||
                         (name == "d" && entry.takesIndex) ||
                         (entry.command == Command::Roc && RocTakes(option.name));
    const qsizetype given = parser.values(option.name).size();
    if (given > 0 && !belongs) {
      Refuse(Dashed(name) + ": " + entry.name + " does not take this option");
    }
    if (given > 1) {
      Refuse(Dashed(name) + ": given more than once");
    }
    if (given > 0 && byIndex && (name == "bw" || name == "rc" || name == "snr")) {
      Refuse(Dashed(name) + ": give either --d or --bw, --rc and --snr");
    }
  }
  for (const std::string& name : entry.needed) {
    const bool replaced = byIndex && (name == "bw" || name == "rc" || name == "snr");
    if (!replaced && !parser.isSet(QString::fromStdString(name))) {
      Refuse(Dashed(name) + ": missing; " + entry.name + " needs it");
    }
  }
}

// Each p(FA) repeats every other list: the limit is on the rows, not on one list alone.
void CheckRowCount(const Request& request) {
  const std::array<std::pair<const char*, std::size_t>, 6> lists = {{
      {"pfa", request.points.pfas.size()},
      {"pd", request.points.pds.size()},
      {"bw", request.points.bws.size()},
      {"rc", request.points.rcs.size()},
      {"snr", request.points.snrDb.size()},
      {"d", request.points.ds.size()},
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
void CheckIndicesFinite(const Request& request) {
  if (request.points.snrDb.empty() || request.points.bws.empty() || request.points.rcs.empty()) {
    return;
  }
  const double snr = *std::max_element(request.points.snrDb.begin(), request.points.snrDb.end());
  const Calculation d =
      DetectionIndex(*std::min_element(request.points.bws.begin(), request.points.bws.end()),
                     *std::min_element(request.points.rcs.begin(), request.points.rcs.end()), snr);
  // The core skips a d that is not finite.
  if (d.outcome != CalcOutcome::Computed) {
    Refuse("--snr: " + Number(snr) + " gives a d past the largest number at every BW and RC given");
  }
}

Request RequestOf(const CommandEntry& entry, const QCommandLineParser& parser) {
  CheckOptionsOf(entry, parser);
  Request request;
  request.command = entry.command;
  const auto given = [&parser](const char* name) { return parser.isSet(name); };
  const auto list = [&](const char* name, auto accepted) {
    return ListOf(name, Bytes(parser.value(name)), entry.inputs, accepted);
  };
  if (given("format")) {
    request.format = FormatOf(Bytes(parser.value("format")));
  }
  if (given("pfa")) {
    request.points.pfas = list("pfa", PfaBounds);
  }
  if (given("pd")) {
    request.points.pds = list("pd", PdBounds);
  }
  if (given("bw")) {
    request.points.bws = list("bw", PositiveBounds);
  }
  if (given("rc")) {
    request.points.rcs = list("rc", PositiveBounds);
  }
  if (given("snr")) {
    request.points.snrDb = list("snr", AnyBounds);
  }
  if (given("d")) {
    request.points.ds = list("d", IndexBounds);
  }
  CheckRowCount(request);
  CheckIndicesFinite(request);
  const auto values = [&parser](const char* name) {
    std::vector<std::string> bytes;
    for (const QString& value : parser.values(name)) {
      bytes.push_back(Bytes(value));
    }
    return bytes;
  };
  if (auto refusal = ReadChartOptions(values, entry.name, request)) {
    Refuse(*refusal);
  }
  return request;
}

// Qt names an unknown option without its dashes: name it as typed, "--bogus" or "-bogus".
std::optional<std::string> UnknownOption(const QCommandLineParser& parser,
                                         const std::vector<std::string>& arguments) {
  if (parser.unknownOptionNames().isEmpty()) {
    return std::nullopt;
  }
  const std::string name = Bytes(parser.unknownOptionNames().front());
  for (const std::string& argument : arguments) {
    const std::string typed = argument.substr(0, argument.find('='));
    const std::size_t dashes = typed.find_first_not_of('-');
    if ((dashes == 1 || dashes == 2) && typed.substr(dashes) == name) {
      return "unknown option " + Quoted(typed);
    }
  }
  return std::nullopt;
}

// Qt's "Missing value after '--pfa'." in the style of the program's other messages.
std::string ParserError(const QCommandLineParser& parser) {
  std::string reason = Printable(Bytes(parser.errorText()));
  if (!reason.empty()) {
    reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
  }
  if (reason.ends_with('.')) {
    reason.pop_back();
  }
  return reason;
}

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QString::fromStdString(Description()));
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption help({"h", "help"}, "Displays help on commandline options.");
  parser.addOption(help);
  const QCommandLineOption version = parser.addVersionOption();
  for (const OptionEntry& option : Options()) {
    parser.addOption(QCommandLineOption(option.name, QString::fromStdString(option.description),
                                        option.valueName));
  }
  for (const ChartOption& option : ChartOptions()) {
    parser.addOption(QCommandLineOption(option.name, QString::fromStdString(option.description),
                                        option.valueName));
  }
  parser.addPositionalArgument("command", QString::fromStdString(CommandNames() + "."));

  QStringList characters;
  for (const std::string& argument : arguments) {
    characters << TextOfBytes(argument);
  }
  using Action = ParsedCommandLine::Action;
  if (!parser.parse(characters)) {
    return {Action::Refuse, UnknownOption(parser, arguments).value_or(ParserError(parser)), {}};
  }
  if (parser.isSet(help)) {
    // Parsing comes before any application object, so Qt cannot name the program itself.
    return {Action::Help,
            parser.helpText().replace("<executable_name>", "kalvestro-table").toStdString(),
            {}};
  }
  if (parser.isSet(version)) {
    return {Action::Version, std::string("kalvestro-table ") + kVersion + "\n", {}};
  }
  try {
    return {Action::Run, {}, RequestOf(CommandOf(parser.positionalArguments()), parser)};
  } catch (const Refusal& refusal) {
    return {Action::Refuse, refusal.reason, {}};
  }
}

}  // namespace kalvestro
