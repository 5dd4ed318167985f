// The command line's grammar and checks, without running the program: LISTs, the reading of a
// request from the options' values, the suggestions, and Qt's parser with the help it writes.

#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "cli/help_text.h"
#include "options/list_grammar.h"
#include "options/option_table.h"
#include "options/read_request.h"
#include "options/suggestion.h"
#include "tables/question_checks.h"
#include "tables/refusal.h"

namespace kalvestro {
namespace {

// The refusal's reason, or "" when nothing is refused.
template <typename Read>
std::string RefusalOf(Read read) {
  // Only a Refusal is caught; any other exception leaves this function and fails the test that
  // called it.
  try {
    read();
  } catch (const Refusal& refusal) {
    return refusal.reason;
  }
  return {};
}

TEST(ListGrammarTest, NumbersAndRangesInTheOrderTyped) {
  // The range expands in its place between its neighbours: -1:0:0.25 gives the five values from -1
  // to 0, with both ends included.
  const std::vector<double> values = ListOf("snr", "3,-1:0:0.25,1e1,-0", Inputs::Lists);
  EXPECT_EQ(values, (std::vector<double>{3, -1, -0.75, -0.5, -0.25, 0, 10, 0}));
  // The comparison above cannot see the sign, since -0 equals 0, so the typed -0 needs a check of
  // its own.
  EXPECT_FALSE(std::signbit(values.back()));
}

// The points of a range are the decimals typed, each the double nearest: 0.1 * 3 is not 0.3.
TEST(ListGrammarTest, RangePointsAreTheDecimalsTyped) {
  const std::vector<double> values = ListOf("pfa", "0.1:0.5:0.1", Inputs::Lists);
  // Vectors of doubles compare exactly here, so a point that is off in its last bit fails. Adding
  // up steps would give 0.30000000000000004 for the third.
  EXPECT_EQ(values, (std::vector<double>{0.1, 0.2, 0.3, 0.4, 0.5}));
}

// One refused LIST: the option and text given, whether the command takes lists or one value, and
// the whole reason expected. name becomes part of the test's name, so it must be unique and hold
// only letters and digits.
struct GrammarCase {
  const char* name;
  const char* option;
  const char* text;
  Inputs inputs;
  const char* reason;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace.
// It prints the case's name in place of the raw bytes of the struct.
void PrintTo(const GrammarCase& c, std::ostream* os) {
  *os << c.name;
}

class ListRefusalTest : public testing::TestWithParam<GrammarCase> {};

TEST_P(ListRefusalTest, NamesTheOptionAndTheText) {
  const GrammarCase& c = GetParam();
  // The list itself is dropped. Text that is accepted gives an empty reason, which matches none of
  // the cases.
  EXPECT_EQ(RefusalOf([&] { ListOf(c.option, c.text, c.inputs); }), c.reason);
}

// Each case breaks one rule, and the reason is compared word for word. In DecimalComma, 1,5x
// splits into 1 and 5x, so the reason quotes 5x and then explains the comma. In TooManyPoints, 40
// / 1e-6 + 1 is 40000001 points, far past the limit. The last cases lie just outside a range whose
// ends are tested below.
INSTANTIATE_TEST_SUITE_P(
    Faults, ListRefusalTest,
    testing::Values(
        GrammarCase{"NotANumber", "bw", "10x", Inputs::Lists, "--bw: '10x' is not a number"},
        GrammarCase{"DecimalComma", "snr", "1,5x", Inputs::Lists,
                    "--snr: '5x' is not a number (in '1,5x', ',' separates values; the decimal "
                    "point is '.')"},
        GrammarCase{"NotFinite", "snr", "inf", Inputs::Lists,
                    "--snr: 'inf' is not a finite number"},
        GrammarCase{"OutOfRange", "snr", "1e999", Inputs::Lists,
                    "--snr: '1e999' is out of the range of numbers"},
        GrammarCase{"PointTakesOne", "pfa", "1,2", Inputs::Point,
                    "--pfa: '1,2': this command takes one value (',' separates values; the "
                    "decimal point is '.')"},
        GrammarCase{"NotARange", "d", "1:2", Inputs::Lists,
                    "--d: '1:2' is neither a number nor FROM:TO:STEP"},
        GrammarCase{"StepNotPositive", "d", "1:2:0", Inputs::Lists, "--d: STEP 0 is not above 0"},
        GrammarCase{"ToBelowFrom", "d", "2:1:1", Inputs::Lists, "--d: TO 1 is below FROM 2"},
        GrammarCase{"TooManyPoints", "d", "0:40:1e-6", Inputs::Lists,
                    "--d: '0:40:1e-6' gives more than 1000000 points"},
        GrammarCase{"PfaZero", "pfa", "0", Inputs::Lists, "--pfa: 0 is outside 0 < p(FA) <= 49.5"},
        GrammarCase{"PfaPastLargest", "pfa", "49.6", Inputs::Lists,
                    "--pfa: 49.6 is outside 0 < p(FA) <= 49.5"},
        GrammarCase{"PdPast100", "pd", "100.5", Inputs::Lists,
                    "--pd: 100.5 is outside 0 < p(Riv.) <= 100"},
        GrammarCase{"BwZero", "bw", "0", Inputs::Lists,
                    "--bw: 0 is not above 0, where the window gives a p(Riv.)"},
        GrammarCase{"DPast40", "d", "40.5", Inputs::Lists,
                    "--d: 40.5 is outside 0 <= d <= 40, where the window gives a p(Riv.)"}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the range refusals above: 49.6, 100.5 and 40.5 are refused, while the ends
// 49.5, 100 and 40 are accepted, and so is a d of 0.
TEST(ListGrammarTest, TheLimitsThemselvesPass) {
  EXPECT_EQ(ListOf("pfa", "49.5", Inputs::Point), std::vector<double>{49.5});
  EXPECT_EQ(ListOf("pd", "100", Inputs::Point), std::vector<double>{100});
  EXPECT_EQ(ListOf("d", "0,40", Inputs::Lists), (std::vector<double>{0, 40}));
}

// The options' values as Qt's parser gives them: each option's values in the order given.
using Given = std::map<std::string, std::vector<std::string>>;

Question Read(const char* command, const Given& given) {
  // An option missing from the map gives an empty list, which is how the reader knows that it was
  // not given. The lambda holds given by reference, so it must not outlive this call.
  const OptionValues values = [&given](const char* name) {
    const auto found = given.find(name);
    return found == given.end() ? std::vector<std::string>{} : found->second;
  };
  return ReadRequest(CommandNamed({command}), values);
}

// Gives an empty string when the request is accepted, so a refusal that no longer happens shows up
// as a plain mismatch.
std::string Refused(const char* command, const Given& given) {
  return RefusalOf([&] { Read(command, given); });
}

TEST(ReadRequestTest, ASweepsPointsAreItsLists) {
  const Question request =
      Read("sweep", {{"pfa", {"10,1"}}, {"bw", {"1000"}}, {"rc", {"10"}}, {"snr", {"-20:-10:5"}}});
  EXPECT_EQ(request.command, Command::Sweep);
  EXPECT_EQ(request.format, Format::Text);
  EXPECT_EQ(request.points.pfas, (std::vector<double>{10, 1}));
  // From -20 to -10 by 5 is three points, TO included.
  EXPECT_EQ(request.points.snrDb, (std::vector<double>{-20, -15, -10}));
  EXPECT_TRUE(request.points.ds.empty());
  // No d was given, so the points are told by BW, RC and Si/Ni instead.
  EXPECT_FALSE(ByIndex(request.points));
}

TEST(ReadRequestTest, FormatsInAnyCase) {
  // A complete and valid request, so that the format alone decides the outcome of each reading
  // below.
  const Given point = {{"pfa", {"10"}}, {"bw", {"1000"}}, {"rc", {"10"}}, {"snr", {"-20"}}};
  for (const auto& [text, format] :
       std::vector<std::pair<std::string, Format>>{{"text", Format::Text},
                                                   {"CSV", Format::Csv},
                                                   {"Json", Format::Json},
                                                   {"markDOWN", Format::Markdown}}) {
    // Each round changes a copy, so no format carries over to the next.
    Given given = point;
    given["format"] = {text};
    EXPECT_EQ(Read("detection", given).format, format) << text;
  }
  Given close = point;
  // One letter short of json, close enough for a suggestion; xml below is close to none of the
  // names and gets only the list.
  close["format"] = {"jsn"};
  EXPECT_EQ(Refused("detection", close),
            "--format: 'jsn' is not one of text, csv, json, markdown (did you mean 'json'?)");
  close["format"] = {"xml"};
  EXPECT_EQ(Refused("detection", close), "--format: 'xml' is not one of text, csv, json, markdown");
}

TEST(ReadRequestTest, RefusesWhatTheCommandDoesNotTake) {
  // When --d and the other inputs are mixed, the reason names --bw, the one of those others that
  // was given.
  EXPECT_EQ(Refused("sweep", {{"pfa", {"1"}}, {"d", {"1"}}, {"bw", {"2"}}}),
            "--bw: give either --d or --bw, --rc and --snr");
  EXPECT_EQ(Refused("sweep", {{"pfa", {"1"}}, {"bw", {"2"}}, {"rc", {"1"}}}),
            "--snr: missing; sweep needs it");
  // Every input that required needs is present here, so --d is all that is left to refuse.
  EXPECT_EQ(Refused("required", {{
                                     "pfa",
                                     {"1"},
                                 },
                                 {"pd", {"1"}},
                                 {"bw", {"1"}},
                                 {"rc", {"1"}},
                                 {"d", {"1"}}}),
            "--d: required does not take this option");
  EXPECT_EQ(Refused("accuracy", {{"format", {"csv", "json"}}}), "--format: given more than once");
  EXPECT_EQ(Refused("accuracy", {{"out", {"a.svg"}}}), "--out: accuracy does not take this option");
  // 40 / 0.00005 + 1 is 800001 values of d. Each list is under a million on its own, but two p(FA)
  // make 1600002 rows, so the limit must hold for the product.
  EXPECT_EQ(Refused("sweep", {{"pfa", {"1,2"}}, {"d", {"0:40:0.00005"}}, {"format", {"csv"}}}),
            "--pfa, --d: 2 x 800001 values give more than 1000000 rows");
  // The reason quotes 7000 alone and not the -10 beside it, which is no part of the trouble.
  EXPECT_EQ(
      Refused("sweep",
              {{"pfa", {"1"}}, {"bw", {"1e-300"}}, {"rc", {"1e-300"}}, {"snr", {"-10,7000"}}}),
      "--snr: 7000 gives a d past the largest number at every BW and RC given");
}

// roc's chart query: the axes, the size, the title and the file's kind from its name.
TEST(ReadRequestTest, RocsChartQuery) {
  // The upper-case extension checks that the file's kind is found in any case, while the path
  // itself is kept as typed.
  const Question alongSnr = Read("roc", {{"pfa", {"1"}},
                                         {"bw", {"1000"}},
                                         {"rc", {"10"}},
                                         {"snr", {"-20:0:1"}},
                                         {"out", {"/tmp/chart.PNG"}}});
  EXPECT_EQ(alongSnr.chart.x, RocAxis::Snr);
  EXPECT_EQ(alongSnr.chart.yScale, ProbabilityScale::Linear);
  EXPECT_EQ(alongSnr.chart.file, ChartFile::Png);
  // A width of 0 means that no --size was given.
  EXPECT_EQ(alongSnr.chart.width, 0);
  EXPECT_EQ(alongSnr.chart.title, "");
  EXPECT_EQ(alongSnr.out, "/tmp/chart.PNG");

  // --d stands in for BW, RC and Si/Ni, and leaving out --pfa brings in the default list. x is
  // typed in capitals to show that case does not matter.
  const Question alongPfa = Read("roc", {{"x", {"PFA"}},
                                         {"d", {"1,4"}},
                                         {"size", {"640x480"}},
                                         {"title", {"Sonar 3"}},
                                         {"out", {"/tmp/roc.pdf"}}});
  EXPECT_EQ(alongPfa.chart.x, RocAxis::Pfa);
  EXPECT_EQ(alongPfa.chart.yScale, ProbabilityScale::Normal);
  EXPECT_EQ(alongPfa.chart.file, ChartFile::Pdf);
  EXPECT_EQ(alongPfa.chart.width, 640);
  EXPECT_EQ(alongPfa.chart.height, 480);
  EXPECT_EQ(alongPfa.chart.title, "Sonar 3");
  // Without --pfa: 0.01 % to 1 % by 0.001, then to 49.5 % by 0.01.
  ASSERT_EQ(alongPfa.points.pfas.size(), 991U + 4850U);
  // The sizes are 1000 - 10 + 1 = 991 and 4950 - 101 + 1 = 4850. Index 990 therefore ends the
  // first stretch and 991 starts the second, which shows that 1 is neither skipped nor repeated.
  // The size is asserted first so that these indexes exist.
  EXPECT_EQ(alongPfa.points.pfas.front(), 0.01);
  EXPECT_EQ(alongPfa.points.pfas[990], 1);
  EXPECT_EQ(alongPfa.points.pfas[991], 1.01);
  EXPECT_EQ(alongPfa.points.pfas.back(), 49.5);

  EXPECT_EQ(
      Refused("roc", {{"x", {"pfa"}}, {"d", {"1"}}, {"y-scale", {"lin"}}, {"out", {"a.svg"}}}),
      "--y-scale: 'lin' is not one of linear, normal (did you mean 'linear'?)");
  // 300 is the smallest side allowed, so only the width of 299, one below it, can cause this
  // refusal.
  EXPECT_EQ(
      Refused("roc", {{"x", {"pfa"}}, {"d", {"1"}}, {"size", {"299x300"}}, {"out", {"a.svg"}}}),
      "--size: '299x300' is not WIDTHxHEIGHT, each from 300 to 10000");
}

TEST(CommandNamedTest, RefusesNoneTwoOrAnUnknownName) {
  EXPECT_EQ(RefusalOf([] { CommandNamed({}); }),
            "no command given (detection, sweep, required, roc or accuracy; see --help)");
  // The first word is a valid command, so the reason is about the second.
  EXPECT_EQ(RefusalOf([] { CommandNamed({"sweep", "x"}); }), "unexpected argument 'x'");
  EXPECT_EQ(RefusalOf([] { CommandNamed({"swep"}); }),
            "unknown command 'swep' (did you mean 'sweep'?)");
  // No name is close enough to suggest, so the reason lists the commands instead.
  EXPECT_EQ(RefusalOf([] { CommandNamed({"table"}); }),
            "unknown command 'table' (detection, sweep, required, roc or accuracy)");
  EXPECT_EQ(CommandNamed({"roc"}).command, Command::Roc);
}

// suggestion is the whole text to be appended to a reason, with its leading space, or empty when
// no name is suggested.
struct SuggestionCase {
  const char* typed;
  const char* suggestion;
};

// The quotes keep the case with empty text visible in the test's output.
void PrintTo(const SuggestionCase& c, std::ostream* os) {
  *os << '"' << c.typed << '"';
}

class SuggestionTest : public testing::TestWithParam<SuggestionCase> {};

TEST_P(SuggestionTest, NamesTheOneCloseName) {
  // The list holds two names that begin with r, which the one-letter case below depends on.
  const std::vector<std::string> names = {"detection", "sweep", "required", "roc", "accuracy"};
  EXPECT_EQ(DidYouMean(GetParam().typed, names), GetParam().suggestion);
}

// acc lacks five letters of accuracy and is still expected to match, as the start of one name
// only. r starts both required and roc, so it gets no suggestion.
INSTANTIATE_TEST_SUITE_P(Typed, SuggestionTest,
                         testing::Values(SuggestionCase{"swep", " (did you mean 'sweep'?)"},
                                         SuggestionCase{"SWEEP", " (did you mean 'sweep'?)"},
                                         SuggestionCase{"sewep", " (did you mean 'sweep'?)"},
                                         SuggestionCase{"requried", " (did you mean 'required'?)"},
                                         SuggestionCase{"acc", " (did you mean 'accuracy'?)"},
                                         SuggestionCase{"rock", " (did you mean 'roc'?)"},
                                         // Two neighbours swapped are one slip, not two.
                                         SuggestionCase{"rco", " (did you mean 'roc'?)"},
                                         // Too far from every name, or as close to two.
                                         SuggestionCase{"table", ""}, SuggestionCase{"", ""},
                                         SuggestionCase{"r", ""}, SuggestionCase{"xyzzy", ""}));

TEST(SuggestionTest, AOneLetterNameIsNoSlip) {
  // Any one-letter name is a single change away from any other, so closeness says nothing here.
  EXPECT_EQ(DidYouMean("e", {"d", "x"}), "");
  // The prefix appears inside the quotes of the suggestion but is not part of the names compared.
  EXPECT_EQ(DidYouMean("frmat", {"pfa", "format"}, "--"), " (did you mean '--format'?)");
  EXPECT_EQ(DidYouMean("jsno", {"text", "csv", "json", "markdown"}), " (did you mean 'json'?)");
}

ParsedCommandLine Parse(std::vector<std::string> arguments) {
  // ParseCommandLine takes arguments[0] as the program, so without this the command itself would
  // be skipped. The vector is a copy, and the caller's stays as it was.
  arguments.insert(arguments.begin(), "kalvestro-table");
  return ParseCommandLine(arguments);
}

TEST(ParseCommandLineTest, UnknownOptionsAsTypedWithASuggestion) {
  const ParsedCommandLine frmat = Parse({"accuracy", "--frmat", "csv"});
  EXPECT_EQ(frmat.action, ParsedCommandLine::Action::Refuse);
  EXPECT_EQ(frmat.text, "unknown option '--frmat' (did you mean '--format'?)");
  // The single dash is kept as typed, and the word is read as one long option rather than as a row
  // of one-letter ones.
  EXPECT_EQ(Parse({"accuracy", "-speed"}).text, "unknown option '-speed'");
}

// DEL and the other control characters a terminal obeys are escaped in a refusal's quote.
TEST(ParseCommandLineTest, ARefusalEscapesControlCharacters) {
  // DEL and ESC must come out as visible \x7f and \x1b; sent raw, ESC [2J would clear the terminal
  // that shows the reason.
  const ParsedCommandLine parsed = Parse({"sweep", "--pfa", "1\x7f\x1b[2J", "--d", "1"});
  EXPECT_EQ(parsed.action, ParsedCommandLine::Action::Refuse);
  EXPECT_EQ(parsed.text, "--pfa: '1\\x7f\\x1b[2J' is not a number");
  // So are those that turn the rest of the line around or break it.
  EXPECT_EQ(Parse({"sweep", "--pfa",
                   "1\xe2\x80\xae"
                   "0\xe2\x80\xa8",
                   "--d", "1"})
                .text,
            "--pfa: '1\\xe2\\x80\\xae0\\xe2\\x80\\xa8' is not a number");
}

// A character that shows nothing is kept, so that what holds one is refused and names it.
TEST(ParseCommandLineTest, AByteOrderMarkInAnArgumentIsKeptAndShown) {
  // Were the mark dropped, this would read as 10 and the whole request would be valid, so the
  // refusal proves that it was kept.
  EXPECT_EQ(Parse({"detection", "--pfa",
                   "1\xef\xbb\xbf"
                   "0",
                   "--bw", "1000", "--rc", "10", "--snr", "-20"})
                .text,
            "--pfa: '1\\xef\\xbb\\xbf0' is not a number");
  // The same for a command: without the mark this would be sweep. The literal is split because e
  // is a hex digit.
  EXPECT_EQ(Parse({"sw\xef\xbb\xbf"
                   "eep"})
                .text,
            "unknown command 'sw\\xef\\xbb\\xbfeep' (detection, sweep, required, roc or accuracy)");
}

// text with every run of spaces and line ends as one space, and one at its end.
std::string Flowing(const std::string& text) {
  std::string flowing;
  // The added space closes the last word, so a search for flowing text cannot stop in the middle
  // of one.
  for (const char c : text + " ") {
    const bool blank = c == ' ' || c == '\n';
    // A blank is kept only after something that is not blank, so leading blanks vanish and a run
    // becomes one space: "a\n  b" gives "a b ". Text with nothing but blanks gives an empty
    // string.
    if (!blank || (!flowing.empty() && !flowing.ends_with(' '))) {
      flowing += blank ? ' ' : c;
    }
  }
  return flowing;
}

TEST(ParseCommandLineTest, HelpOfTheProgramOrOfTheCommandNamed) {
  const ParsedCommandLine program = Parse({"--help"});
  EXPECT_EQ(program.action, ParsedCommandLine::Action::Help);
  EXPECT_TRUE(program.text.starts_with("Usage: kalvestro-table [options] command\n"));
  for (const CommandEntry& command : Commands()) {
    // The command comes first and the short -h after it, so this also covers help asked for after
    // a command.
    const ParsedCommandLine help = Parse({command.name, "-h"});
    ASSERT_EQ(help.action, ParsedCommandLine::Action::Help) << command.name;
    EXPECT_TRUE(help.text.starts_with("Usage: kalvestro-table " + std::string(command.name) +
                                      " [options]\n"))
        << help.text;
    // Each example's line, then the whole of what it shows, however it is wrapped.
    const std::string flowing = Flowing(help.text);
    for (const Example& example : command.examples) {
      // Both sides went through Flowing, so line breaks from wrapping do not matter.
      const std::string told =
          std::string("kalvestro-table ") + example.line + " " + Flowing(example.shows);
      EXPECT_NE(flowing.find(told), std::string::npos) << command.name << ": " << told;
    }
    // Its own options only, and each once.
    for (const OptionEntry& option : Options()) {
      // One-letter options have one dash, the others two. The " <" that opens the value's name
      // ends the match, so an option is not taken for a longer one that starts the same way.
      const std::string shown =
          (std::string(option.name).size() == 1 ? "  -" : "  --") + std::string(option.name) + " <";
      EXPECT_EQ(help.text.find(shown) != std::string::npos, Takes(command, option.name))
          << command.name << " " << option.name;
    }
    // A command's parser is set up without the version option; only the program's has it.
    EXPECT_EQ(help.text.find("--version"), std::string::npos);
  }
  // An unknown command has the program's help.
  EXPECT_EQ(Parse({"swep", "--help"}).text, program.text);
}

// The table holds together: every option a command takes or needs is one, and each command's
// examples call it.
TEST(OptionTableTest, CommandsNameOnlyTheTablesOptions) {
  for (const CommandEntry& command : Commands()) {
    for (const std::string& name : command.options) {
      EXPECT_EQ(OptionNamed(name).name, name);
    }
    // The first input the command needs, when none is given, is one it takes.
    try {
      // The lambda answers that nothing was given, so a command that needs inputs refuses at the
      // first of them. One that needs none throws nothing and passes this step.
      CheckNeeded(
          command.command, false, [](std::string_view) { return false; }, Asker{});
    } catch (const Refusal& refusal) {
      // Asserted rather than expected, since the next line reads the first field.
      ASSERT_EQ(refusal.fields.size(), 1u);
      EXPECT_TRUE(Takes(command, refusal.fields[0])) << command.name;
    }
    // Without this, a command with no examples would pass the loop below unchecked.
    ASSERT_FALSE(command.examples.empty()) << command.name;
    for (const Example& example : command.examples) {
      // The space after the name makes sure that the example calls this very command, not one
      // whose name merely starts with it.
      EXPECT_TRUE(std::string(example.line).starts_with(std::string(command.name) + " "));
    }
    EXPECT_NE(ProgramDescription().find("  " + std::string(command.name)), std::string::npos);
  }
}

}  // namespace
}  // namespace kalvestro
