// Qt's parser, set up from the option table, turned into a run, a help, the version or a refusal;
// the arguments pass through it as bytes.

#include "cli/command_line.h"

#include <QCommandLineParser>
#include <optional>

#include "cli/argument_bytes.h"
#include "cli/help_text.h"
#include "cli/out_file.h"
#include "kalvestro_version.h"
#include "options/given_options.h"
#include "options/read_request.h"
#include "options/suggestion.h"
#include "tables/refusal.h"
#include "text/byte_text.h"

namespace kalvestro {

namespace {

// The command line reaches Qt's parser as text that gives back the bytes given, whatever they are.
std::string Bytes(const QString& text) {
  return BytesOfText(text);
}

// Qt's parser with -h and --help, and the options of the command (every option without one).
void AddOptions(QCommandLineParser& parser, const CommandEntry* command) {
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.addOption(QCommandLineOption({"h", "help"}, "Displays help on commandline options."));
  if (command == nullptr) {
    parser.addVersionOption();
  }
  for (const OptionEntry& option : Options()) {
    if (command == nullptr || Takes(*command, option.name)) {
      parser.addOption(QCommandLineOption(option.name, QString::fromStdString(option.description),
                                          option.valueName));
    }
  }
}

// Parsing comes before any application object, so Qt cannot name the program itself.
std::string HelpOf(const QCommandLineParser& parser, const QString& program) {
  return parser.helpText().replace("<executable_name>", program).toStdString();
}

std::string CommandHelp(const CommandEntry& command) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QString::fromStdString(CommandDescription(command)));
  AddOptions(parser, &command);
  return HelpOf(parser, QString("kalvestro-table ") + command.name);
}

// The help of the command named among the words, if one is, else the program's.
std::string HelpFor(const QCommandLineParser& parser) {
  const QStringList words = parser.positionalArguments();
  for (const CommandEntry& command : Commands()) {
    if (!words.isEmpty() && words.front() == command.name) {
      return CommandHelp(command);
    }
  }
  return HelpOf(parser, "kalvestro-table");
}

std::vector<std::string> OptionNames() {
  std::vector<std::string> names;
  for (const OptionEntry& option : Options()) {
    names.push_back(option.name);
  }
  names.insert(names.end(), {"help", "version"});
  return names;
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
      return "unknown option " + Quoted(typed) + DidYouMean(name, OptionNames(), "--");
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
  parser.setApplicationDescription(QString::fromStdString(ProgramDescription()));
  AddOptions(parser, nullptr);
  parser.addPositionalArgument("command", QString::fromStdString(CommandNames() + "."));

  QStringList characters;
  for (const std::string& argument : arguments) {
    characters << TextOfBytes(argument);
  }
  using Action = ParsedCommandLine::Action;
  if (!parser.parse(characters)) {
    return {Action::Refuse, UnknownOption(parser, arguments).value_or(ParserError(parser)), {}};
  }
  if (parser.isSet("help")) {
    return {Action::Help, HelpFor(parser), {}};
  }
  if (parser.isSet("version")) {
    return {Action::Version, std::string("kalvestro-table ") + kVersion + "\n", {}};
  }
  GivenOptions given;
  for (const OptionEntry& option : Options()) {
    for (const QString& value : parser.values(option.name)) {
      given.push_back({option.name, Bytes(value)});
    }
  }
  const OptionValues values = ValuesOf(std::move(given));
  std::vector<std::string> words;
  for (const QString& word : parser.positionalArguments()) {
    words.push_back(Bytes(word));
  }
  try {
    const Question question = ReadRequest(CommandNamed(words), values);
    if (question.command == Command::Roc) {
      CheckOutFile(question.out);
    }
    return {Action::Run, {}, question};
  } catch (const Refusal& refusal) {
    return {Action::Refuse, refusal.reason, {}};
  }
}

}  // namespace kalvestro
