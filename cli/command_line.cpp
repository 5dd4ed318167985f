#include "cli/command_line.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <iterator>

#include "analysis/value_range.h"
#include "arith/threshold.h"
#include "cli/chart_options.h"
#include "cli/strict_number.h"
#include "kalvestro_version.h"

namespace kalvestro {

namespace {

constexpr double kLargestPd = 100;
constexpr std::size_t kMaxPoints = 1'000'000;

struct OptionEntry {
  const char* name;
  const char* valueName;
  const char* description;
};

constexpr std::array kOptions = {
    OptionEntry{"pfa", "P[,P...]",
                "False-alarm probability p(FA) in percent, 0 < P <= 49.5; sweep and roc take a "
                "comma-separated list."},
    OptionEntry{"bw", "B", "Bandwidth BW in hertz."},
    OptionEntry{"rc", "R", "RC time constant in seconds."},
    OptionEntry{"snr", "S", "Input Si/Ni in dB; sweep and roc also take FROM:TO:STEP."},
    OptionEntry{"pd", "PD", "Wanted detection probability p(Riv.) in percent, 0 < PD <= 100."},
    OptionEntry{"format", "FORMAT", "Output: text (default), csv, json or markdown."},
};

struct CommandEntry {
  const char* name;
  Command command;
  std::vector<QString> needed;  // every option it needs; --format is always optional
  bool takesFormat;
  bool takesLists;  // several p(FA) and a Si/Ni range
};

const std::array<CommandEntry, 5>& Commands() {
  static const std::array<CommandEntry, 5> commands = {
      CommandEntry{"detection", Command::Detection, {"pfa", "bw", "rc", "snr"}, true, false},
      CommandEntry{"sweep", Command::Sweep, {"pfa", "bw", "rc", "snr"}, true, true},
      CommandEntry{"required", Command::Required, {"pfa", "pd", "bw", "rc"}, true, false},
      // roc's needs depend on its x axis: ReadChartOptions checks them.
      CommandEntry{"roc", Command::Roc, {}, false, true},
      CommandEntry{"accuracy", Command::Accuracy, {}, true, false},
  };
  return commands;
}

constexpr const char* kDescription =
    "Tables, ROC charts and the exact-theory comparison for KALVESTRO's detection arithmetic.\n"
    "\n"
    "Commands:\n"
    "  detection --pfa P --bw B --rc R --snr S        q, d and p(Riv.) of one point\n"
    "  sweep --pfa P[,P...] --bw B --rc R --snr FROM:TO:STEP\n"
    "                                                 one row per p(FA) and Si/Ni\n"
    "  required --pfa P --pd PD --bw B --rc R         the Si/Ni that p(Riv.) PD needs\n"
    "  roc --pfa P[,P...] --bw B --rc R --snr FROM:TO:STEP --out FILE.svg|.png|.pdf\n"
    "                                                 chart of p(Riv.) against Si/Ni\n"
    "  roc --x pfa --d D[,D...] [--pfa P[,P...]] --out FILE\n"
    "                                                 the ROC: p(Riv.) against p(FA)\n"
    "  accuracy                                       the report against the exact theory\n"
    "\n"
    "FROM:TO:STEP gives FROM + k * STEP up to TO; every p(FA) with every Si/Ni makes at most\n"
    "1000000 points. Numbers take '.' as the decimal point and may have an exponent. Text and\n"
    "markdown show q, d and p(Riv.) as the window shows them; csv and json carry every number in\n"
    "full.";

// Why the command line is refused, thrown within this file only.
struct Refusal {
  QString reason;
};

[[noreturn]] void Refuse(const QString& reason) {
  throw Refusal{reason};
}

QString Dashed(const QString& name) {
  return "--" + name;
}

double NumberOf(const QString& option, const QString& text) {
  const QByteArray bytes = text.toUtf8();
  const StrictNumber read = ReadStrictNumber(std::string_view(bytes.data(), bytes.size()));
  switch (read.fault) {
    case NumberFault::None:
      return read.value;
    case NumberFault::OutOfRange:
      Refuse(QString("%1: '%2' is out of the range of numbers").arg(Dashed(option), text));
    case NumberFault::NotFinite:
      Refuse(QString("%1: '%2' is not a finite number").arg(Dashed(option), text));
    case NumberFault::NotANumber:
      break;
  }
  Refuse(QString("%1: '%2' is not a number").arg(Dashed(option), text));
}

double PfaOf(const QString& text) {
  const double pfa = NumberOf("pfa", text);
  if (!(pfa > 0 && pfa <= kLargestPfa)) {
    Refuse(QString("--pfa: %1 is outside 0 < p(FA) <= 49.5").arg(text));
  }
  return pfa;
}

std::vector<double> PfasOf(const QString& text, bool list) {
  const QStringList parts = text.split(',');
  if (!list && parts.size() > 1) {
    Refuse(QString("--pfa: '%1': this command takes one p(FA)").arg(text));
  }
  std::vector<double> pfas;
  std::transform(parts.begin(), parts.end(), std::back_inserter(pfas), PfaOf);
  return pfas;
}

std::vector<double> SnrOf(const QString& text, bool range) {
  const QStringList parts = text.split(':');
  if (parts.size() == 1) {
    return {NumberOf("snr", text)};
  }
  if (!range || parts.size() != 3) {
    Refuse(range ? QString("--snr: '%1' is neither a number nor FROM:TO:STEP").arg(text)
                 : QString("--snr: '%1': this command takes one Si/Ni").arg(text));
  }
  const double from = NumberOf("snr", parts[0]);
  const double to = NumberOf("snr", parts[1]);
  const double step = NumberOf("snr", parts[2]);
  const RangeCount count = CountRange(from, to, step, kMaxPoints);
  switch (count.fault) {
    case RangeFault::None:
      return ExpandRange(from, step, count.count);
    case RangeFault::StepNotPositive:
      Refuse(QString("--snr: STEP %1 is not above 0").arg(parts[2]));
    case RangeFault::ToBelowFrom:
      Refuse(QString("--snr: TO %1 is below FROM %2").arg(parts[1], parts[0]));
    case RangeFault::TooManyPoints:
      break;
  }
  Refuse(QString("--snr: '%1' gives more than %2 points").arg(text).arg(kMaxPoints));
}

double PdOf(const QString& text) {
  const double pd = NumberOf("pd", text);
  if (!(pd > 0 && pd <= kLargestPd)) {
    Refuse(QString("--pd: %1 is outside 0 < p(Riv.) <= 100").arg(text));
  }
  return pd;
}

Format FormatOf(const QString& text) {
  static const std::array<std::pair<const char*, Format>, 4> kFormats = {{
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
  Refuse(QString("--format: '%1' is not one of text, csv, json, markdown").arg(text));
}

const CommandEntry& CommandOf(const QStringList& positional) {
  if (positional.isEmpty()) {
    Refuse("no command given (detection, sweep, required, roc or accuracy; see --help)");
  }
  if (positional.size() > 1) {
    Refuse(QString("unexpected argument '%1'").arg(positional[1]));
  }
  for (const CommandEntry& entry : Commands()) {
    if (positional[0] == entry.name) {
      return entry;
    }
  }
  Refuse(QString("unknown command '%1' (detection, sweep, required, roc or accuracy)")
             .arg(positional[0]));
}

// Every option given belongs to the command, once; every option it needs is there.
void CheckOptionsOf(const CommandEntry& entry, const QCommandLineParser& parser) {
  for (const OptionEntry& option : kOptions) {
    const QString name = option.name;
    const bool belongs =
        std::find(entry.needed.begin(), entry.needed.end(), name) != entry.needed.end() ||
        (name == "format" && entry.takesFormat) ||
        (entry.command == Command::Roc && RocTakes(name));
    const qsizetype given = parser.values(name).size();
    if (given > 0 && !belongs) {
      Refuse(QString("%1: %2 does not take this option").arg(Dashed(name), entry.name));
    }
    if (given > 1) {
      Refuse(QString("%1: given more than once").arg(Dashed(name)));
    }
  }
  for (const QString& name : entry.needed) {
    if (!parser.isSet(name)) {
      Refuse(QString("%1: missing; %2 needs it").arg(Dashed(name), entry.name));
    }
  }
}

Request RequestOf(const CommandEntry& entry, const QCommandLineParser& parser) {
  CheckOptionsOf(entry, parser);
  Request request;
  request.command = entry.command;
  const auto given = [&parser](const char* name) { return parser.isSet(name); };
  if (given("format")) {
    request.format = FormatOf(parser.value("format"));
  }
  if (given("pfa")) {
    request.pfas = PfasOf(parser.value("pfa"), entry.takesLists);
  }
  if (given("bw")) {
    request.bws = {NumberOf("bw", parser.value("bw"))};
  }
  if (given("rc")) {
    request.rcs = {NumberOf("rc", parser.value("rc"))};
  }
  if (given("snr")) {
    request.snrDb = SnrOf(parser.value("snr"), entry.takesLists);
    // Each p(FA) repeats the whole range: the limit is on the rows, not on the range alone.
    if (request.pfas.size() > kMaxPoints / request.snrDb.size()) {
      Refuse(QString("--snr: '%1' with %2 p(FA) gives more than %3 points")
                 .arg(parser.value("snr"))
                 .arg(request.pfas.size())
                 .arg(kMaxPoints));
    }
  }
  if (given("pd")) {
    request.pds = {PdOf(parser.value("pd"))};
  }
  if (auto refusal = ReadChartOptions(parser, entry.name, request)) {
    Refuse(*refusal);
  }
  return request;
}

}  // namespace

ParsedCommandLine ParseCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(kDescription);
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();
  for (const OptionEntry& option : kOptions) {
    parser.addOption(QCommandLineOption(option.name, option.description, option.valueName));
  }
  for (const ChartOption& option : ChartOptions()) {
    parser.addOption(QCommandLineOption(option.name, option.description, option.valueName));
  }
  parser.addPositionalArgument("command", "detection, sweep, required, roc or accuracy.");

  using Action = ParsedCommandLine::Action;
  if (!parser.parse(arguments)) {
    // Qt's "Unknown option 'x'." in the style of the program's other messages.
    QString reason = parser.errorText();
    reason[0] = reason[0].toLower();
    if (reason.endsWith('.')) {
      reason.chop(1);
    }
    return {Action::Refuse, reason, {}};
  }
  // --help-all is Qt's, added with --help; there are no Qt options to add to the same text.
  if (parser.isSet(help) || parser.isSet("help-all")) {
    // Parsing comes before any application object, so Qt cannot name the program itself.
    return {Action::Help, parser.helpText().replace("<executable_name>", "kalvestro-table"), {}};
  }
  if (parser.isSet(version)) {
    return {Action::Version, QString("kalvestro-table %1\n").arg(kVersion), {}};
  }
  try {
    return {Action::Run, {}, RequestOf(CommandOf(parser.positionalArguments()), parser)};
  } catch (const Refusal& refusal) {
    return {Action::Refuse, refusal.reason, {}};
  }
}

}  // namespace kalvestro
