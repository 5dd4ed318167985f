// kalvestro-table as a program: its version and help, the locale, refusals of a bad command line,
// and outputs that cannot be written.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QProcess>
#include <QTemporaryDir>
#include <cctype>
#include <csignal>
#include <string>
#include <vector>

#include "cli/tests/table_test_support.h"
#include "kalvestro_version.h"

namespace kalvestro {

// These checks run for the cases of each OutputTest instantiation linked with this file: Program
// below, and Required in required_command_test.cpp, which brings cases but no checks of its own. A
// change here therefore also changes what the required command is held to.
TEST_P(OutputTest, PrintsExactlyThis) {
  const Result result = RunTable(GetParam().arguments);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out, GetParam().out);
}

namespace {

// The expected text is built from kVersion, so a new version number needs no edit here. The last
// argument turns each case's name into the test's name, which is why names are unique and made of
// letters only.
INSTANTIATE_TEST_SUITE_P(
    Program, OutputTest,
    testing::Values(
        OutputCase{"Version", {"--version"}, std::string("kalvestro-table ") + kVersion + "\n"},
        OutputCase{"VersionShort", {"-v"}, std::string("kalvestro-table ") + kVersion + "\n"}),
    [](const auto& info) { return std::string(info.param.name); });

class HelpTest : public testing::TestWithParam<const char*> {};

TEST_P(HelpTest, NamesTheProgramAndEveryCommand) {
  const Result result = RunTable({GetParam()});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_TRUE(result.out.starts_with("Usage: kalvestro-table [options] command\n")) << result.out;
  for (const char* command : {"detection", "sweep", "required", "roc", "accuracy"}) {
    // The two spaces before and the one after make this look for a command's own entry in the
    // list. A bare "roc" would also be found inside a word such as "process".
    EXPECT_NE(result.out.find(std::string("  ") + command + " "), std::string::npos) << command;
  }
}

INSTANTIATE_TEST_SUITE_P(Options, HelpTest, testing::Values("--help", "-h"));

// What --help promises about the chart's size is what the program takes: 300 to 10000 a side.
TEST(HelpTest, StatesTheChartSizesTaken) {
  EXPECT_NE(RunTable({"--help"}).out.find("each side from 300 to 10000;"), std::string::npos);
  EXPECT_NE(RunTable({"--help"}).out.find("-d is --d, -x is --x"), std::string::npos);
}

// The locale must not change a single character of the output. The Italian locale is the build's
// own (LOCPATH), so the test runs the same on a machine that never generated one.
QProcessEnvironment ItalianEnvironment() {
  QProcessEnvironment env = PlainEnvironment();
  // glibc looks for locale data in LOCPATH, and LC_ALL outranks LANG and the other LC_ variables,
  // so these two settle the locale whatever PlainEnvironment holds.
  env.insert("LOCPATH", KALVESTRO_TEST_LOCPATH);
  env.insert("LC_ALL", "it_IT.UTF-8");
  return env;
}

TEST(LocaleTest, AnItalianLocaleChangesNothing) {
  // First make sure the environment is the one meant: a locale whose decimal separator is ','.
  // Asked of a child, as the program itself meets it: newlocale under LOCPATH leaks inside glibc.
  QProcess locale;
  locale.setProcessEnvironment(ItalianEnvironment());
  locale.start("locale", {"-k", "decimal_point"});
  ASSERT_TRUE(locale.waitForFinished(30'000));
  // The locale tool complains on standard error when it cannot set the locale asked for. Checking
  // this first gives a failure that names the folder, not a puzzling mismatch of separators.
  ASSERT_EQ(locale.readAllStandardError().toStdString(), "")
      << "no it_IT.UTF-8 locale under " << KALVESTRO_TEST_LOCPATH;
  // Without this proof the comparisons below could pass for the wrong reason: a program that
  // cannot load its locale stays in the C locale, where the separator is '.' anyway.
  ASSERT_EQ(locale.readAllStandardOutput().toStdString(), "decimal_point=\",\"\n");

  // The three runs cover the default text, csv and json. kRequiredJson is also what the Required
  // cases expect without the Italian locale, so a difference seen only here comes from the locale.
  EXPECT_EQ(RunTable(QStringList{"detection"} + kTypicalPoint, ItalianEnvironment()).out,
            kDetectionText);
  EXPECT_EQ(RunTable(kSmallSweep + QStringList{"--format", "csv"}, ItalianEnvironment()).out,
            kSweepCsv);
  EXPECT_EQ(RunTable({"required", "--pfa", "1", "--pd", "50", "--bw", "1000", "--rc", "10",
                      "--format", "json"},
                     ItalianEnvironment())
                .out,
            kRequiredJson);
  // "1000,5" must be read as the list 1000 and 5, which detection refuses since it takes one
  // value. If the locale leaked into the parsing it would become 1000.5 and the run would succeed.
  const Result numbers =
      RunTable({"detection", "--pfa", "10", "--bw", "1000,5", "--rc", "10", "--snr", "-20"},
               ItalianEnvironment());
  EXPECT_EQ(numbers.exitCode, 2) << "the comma is no decimal point, in any locale";
}

TEST(OutputFailureTest, AFullDiskIsAFailure) {
  QProcess process;
  process.setProcessEnvironment(PlainEnvironment());
  // /dev/full opens like any file but fails each write with ENOSPC, so the program meets the error
  // only once it writes or flushes.
  process.setStandardOutputFile("/dev/full");
  process.start(KALVESTRO_TABLE_PATH, kSmallSweep);
  ASSERT_TRUE(process.waitForFinished(120'000));
  // Status 1 means the command was fine but its output could not be written; 2 is kept for a
  // command line that is refused, as BadInputTest expects.
  EXPECT_EQ(process.exitCode(), 1);
  EXPECT_EQ(process.readAllStandardError().toStdString(),
            "kalvestro-table: cannot write the output: No space left on device\n");
}

struct BadCase {
  const char* name;
  QStringList arguments;
  const char* named;  // what the message must name
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadCase.
// Without it a failure would show the struct as raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) {
  *os << c.name;
}

class BadInputTest : public testing::TestWithParam<BadCase> {};

TEST_P(BadInputTest, RefusesWithOneLineAndWritesNothing) {
  // Each case gets a fresh folder as the program's working directory, so a relative name such as
  // chart.svg would land there. The folder is deleted when the test ends.
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const Result result = RunTable(GetParam().arguments, PlainEnvironment(), folder.path());
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_TRUE(result.err.starts_with("kalvestro-table: ")) << result.err;
  EXPECT_NE(result.err.find(GetParam().named), std::string::npos) << result.err;
  // The first newline must also be the last character, which makes the refusal exactly one line,
  // ended properly.
  EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
  // An empty folder shows that the refusal came before any file was made, a half-written one
  // included.
  EXPECT_EQ(FilesIn(folder), QStringList{});
}

// A roc command that is fine but for what each case changes; it would write chart.svg.
QStringList Roc(const QStringList& replaced) {
  QStringList arguments = {"roc", "--pfa", "10",        "--bw",  "1000",     "--rc",
                           "10",  "--snr", "-30:-10:1", "--out", "chart.svg"};
  // The list is read in pairs of option and new value. An empty list changes nothing, and a last
  // option without a value is ignored.
  for (qsizetype i = 0; i + 1 < replaced.size(); i += 2) {
    // Roc({"--bw", "0"}) finds --bw at index 3 and puts "0" over the "1000" at index 4. Only
    // options of the list above may be named: indexOf gives -1 for others, and the new value would
    // then replace "roc" itself. Cases that need another option append it with + instead.
    arguments[arguments.indexOf(replaced[i]) + 1] = replaced[i + 1];
  }
  return arguments;
}

// Where only an option's name is expected, the wording may change freely; longer texts pin the
// message. RowsOneOver asks for 2 x 500001 = 1000002 rows and TooManyPointsOverAllPfa for 3 x
// 400001 = 1200003, so both show that the limit of 1000000 applies to the product of the lists,
// not to one list. Cases built with Roc differ from a good command only in the option named, so
// nothing else can cause the refusal.
INSTANTIATE_TEST_SUITE_P(
    Refused, BadInputTest,
    testing::Values(
        BadCase{"NoCommand", {}, "no command"},
        BadCase{"UnknownCommand", {"tabulate", "--pfa", "10"}, "'tabulate'"},
        BadCase{"SecondCommand", {"accuracy", "sweep"}, "'sweep'"},
        BadCase{"UnknownOption", Roc({}) + QStringList{"--speed", "3"},
                "kalvestro-table: unknown option '--speed'\n"},
        BadCase{"UnknownOptionOneDash", Roc({}) + QStringList{"-speed=3"},
                "kalvestro-table: unknown option '-speed'\n"},
        BadCase{"UnknownOptionAfterADash", QStringList{"sweep", "-", "--speed"},
                "kalvestro-table: unknown option '--speed'\n"},
        BadCase{"MissingValue",
                {"detection", "--pfa", "10", "--bw", "1000", "--rc", "10", "--snr"},
                "--snr"},
        BadCase{
            "MissingOption", {"detection", "--pfa", "10", "--bw", "1000", "--rc", "10"}, "--snr"},
        BadCase{"OptionOfAnotherCommand", {"accuracy", "--bw", "1000"}, "--bw"},
        BadCase{"OutWithoutRoc",
                QStringList{"detection"} + kTypicalPoint + QStringList{"--out", "x.svg"}, "--out"},
        BadCase{"GivenTwice", Roc({}) + QStringList{"--bw", "100"}, "--bw"},
        BadCase{"TrailingLetter", Roc({"--bw", "10x"}), "--bw: '10x'"},
        BadCase{"DecimalComma",
                {"detection", "--pfa", "10", "--bw", "1000", "--rc", "1,5", "--snr", "-20"},
                "--rc: '1,5': this command takes one value (',' separates values; the decimal "
                "point is '.')"},
        BadCase{"DecimalCommaInList",
                {"sweep", "--pfa", "0,5", "--bw", "1000", "--rc", "1", "--snr", "-20"},
                "the decimal point is '.'"},
        BadCase{"HelpAll", {"--help-all"}, "help-all"},
        BadCase{"BwZero", Roc({"--bw", "0"}),
                "--bw: 0 is not above 0, where the window gives a p(Riv.)"},
        BadCase{"BwNegative", Roc({"--bw", "-1000"}), "--bw: -1000"},
        BadCase{"RcZero", Roc({"--rc", "0"}), "--rc: 0"},
        BadCase{"RcInList",
                {"sweep", "--pfa", "10", "--bw", "1", "--rc", "1,-1", "--snr", "0"},
                "--rc: -1"},
        BadCase{"IndexAboveForty", {"sweep", "--pfa", "10", "--d", "0:40.01:0.01"}, "--d: 40.01"},
        BadCase{"IndexNegative", {"sweep", "--pfa", "10", "--d", "-0.1"}, "--d: -0.1"},
        BadCase{"IndexWithSnr",
                {"sweep", "--pfa", "10", "--d", "1", "--snr", "-20"},
                "--snr: give either --d"},
        BadCase{"IndexForRequired",
                {"required", "--pfa", "10", "--pd", "50", "--bw", "1", "--rc", "1", "--d", "1"},
                "--d: required does not take"},
        BadCase{"PfaJustAboveLargest", Roc({"--pfa", "49.50000000000001"}),
                "--pfa: 49.50000000000001 is outside 0 < p(FA) <= 49.5"},
        BadCase{"PdListForRequired",
                {"required", "--pfa", "10", "--pd", "50,101", "--bw", "1", "--rc", "1"},
                "--pd: 101"},
        BadCase{"RowsOneOver",
                {"sweep", "--pfa", "10,1", "--d", "0:5:0.00001", "--format", "csv"},
                "--pfa, --d: 2 x 500001 values give more than 1000000 rows"},
        BadCase{"SnrPastLargestD",
                {"sweep", "--pfa", "10", "--bw", "1000,1e-300", "--rc", "10", "--snr", "-20,7000"},
                "--snr: 7000 gives a d past the largest number"},
        // 2 * BW * RC alone passes the largest double: no Si/Ni is to blame.
        BadCase{"BwRcPastLargestD",
                {"detection", "--pfa", "10", "--bw", "1.7e308", "--rc", "1.7e308", "--snr", "-20"},
                "--bw, --rc: BW 1.7e+308 and RC 1.7e+308 give a d past the largest number at "
                "every Si/Ni"},
        BadCase{"RangeTooManyDigits", Roc({"--snr", "1e300:2e300:1"}), "--snr: '1e300:2e300:1'"},
        // TO is 1e9, written with more zeros than any exponent of a double reaches.
        BadCase{"RangeExponentTooLarge",
                {"sweep", "--pfa", "10", "--bw", "1", "--rc", "1", "--snr",
                 "0:0." + QString(100'050, '0') + "1e100060:1"},
                "has an exponent larger than 100000 in size"},
        // The offending text is shown escaped, so that the refusal stays one line.
        BadCase{"NewlineEscaped", Roc({"--bw", "10\n20"}), "--bw: '10\\n20' is not a number"},
        BadCase{"EscapeEscaped", Roc({"--bw", "\x1b[31m"}), "'\\x1b[31m'"},
        BadCase{"DeleteEscaped", Roc({"--bw", "10\x7f"}), "--bw: '10\\x7f' is not a number"},
        BadCase{"Empty", Roc({"--rc", ""}), "--rc"},
        BadCase{"NotFinite", Roc({"--bw", "inf"}), "--bw"},
        BadCase{"NaNInRange", Roc({"--snr", "-30:nan:1"}), "--snr: 'nan'"},
        BadCase{"Overflow", Roc({"--bw", "1e999"}), "--bw"},
        BadCase{"PfaZero", Roc({"--pfa", "0"}), "--pfa"},
        BadCase{"PfaNegative", Roc({"--pfa", "-5"}), "--pfa"},
        BadCase{"PfaAboveLimit", Roc({"--pfa", "49.6"}), "--pfa"},
        BadCase{"PfaInList", Roc({"--pfa", "10,50"}), "--pfa"},
        BadCase{"PfaListForOnePoint",
                {"detection", "--pfa", "10,1", "--bw", "1000", "--rc", "10", "--snr", "-20"},
                "--pfa"},
        BadCase{"StepZero", Roc({"--snr", "-30:-10:0"}), "--snr: STEP"},
        BadCase{"StepNegative", Roc({"--snr", "-30:-10:-1"}), "--snr: STEP"},
        BadCase{"ToBelowFrom", Roc({"--snr", "-10:-30:1"}), "--snr: TO"},
        BadCase{"TooManyPoints", Roc({"--snr", "-30:-10:1e-5"}), "--snr"},
        BadCase{"TooManyPointsOverAllPfa", Roc({"--pfa", "10,1,0.1", "--snr", "0:400000:1"}),
                "--pfa, --bw, --rc, --snr: 3 x 1 x 1 x 400001 values give more than 1000000 rows"},
        BadCase{"TwoPartRange", Roc({"--snr", "-30:-10"}), "--snr"},
        BadCase{"OnePointChart", Roc({"--snr", "-20"}), "--snr: '-20' is one Si/Ni"},
        BadCase{"OnePointRangeChart", Roc({"--snr", "-20:-20:1"}), "--snr: '-20:-20:1'"},
        BadCase{"RangeForOnePoint",
                {"detection", "--pfa", "10", "--bw", "1000", "--rc", "10", "--snr", "-30:-10:1"},
                "--snr"},
        BadCase{"PdAbove100",
                {"required", "--pfa", "10", "--pd", "150", "--bw", "1000", "--rc", "10"},
                "--pd"},
        BadCase{"UnknownFormat", {"accuracy", "--format", "xml"}, "--format"},
        BadCase{"OutFolderMissing", Roc({"--out", "missing/chart.svg"}), "--out"},
        BadCase{"OutExtension", Roc({"--out", "chart.jpg"}), "--out"},
        BadCase{"OutNoExtension", Roc({"--out", "chart"}), "--out"}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs the program with stdout on the write end of a pipe whose read end is already closed.
int RunIntoClosedPipe(const std::vector<std::string>& arguments, bool ignorePipeSignal,
                      std::string* err) {
  int out[2];
  int errPipe[2];
  // A real result lies between 0 and 255, so -1 cannot be mistaken for one.
  if (pipe(out) != 0 || pipe(errPipe) != 0) {
    return -1;
  }
  // This must come before the fork: a pipe counts as broken only when no process holds its read
  // end. With a reader left open, short output would simply fit into the pipe and the program
  // would succeed.
  close(out[0]);
  const pid_t child = fork();
  if (child == 0) {
    // Ignored and default dispositions survive execv, so the program starts with the one chosen
    // here. The default is set explicitly because the test process may itself be ignoring SIGPIPE,
    // which the child would inherit.
    signal(SIGPIPE, ignorePipeSignal ? SIG_IGN : SIG_DFL);
    dup2(out[1], STDOUT_FILENO);
    dup2(errPipe[1], STDERR_FILENO);
    close(errPipe[0]);
    std::vector<char*> argv;
    std::string program = KALVESTRO_TABLE_PATH;
    argv.push_back(program.data());
    // execv wants writable char pointers, while arguments is const. The pointers in argv point
    // into program and copies, so neither may be changed or resized before the call.
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies) {
      argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached only if execv failed. _exit skips exit handlers and the flushing of buffers copied
    // from the parent, which could print test output twice. 127 matches none of the statuses
    // expected below.
    _exit(127);
  }
  close(out[1]);
  // The parent has to give up its own write end, or the read loop would never see the end of the
  // stream and would hang.
  close(errPipe[1]);
  char buffer[4096];
  // Reading up to the end comes before waitpid: a child that filled the pipe would otherwise block
  // on its write while the parent waited for it. The text is appended, so the caller clears err
  // between runs.
  for (ssize_t n; (n = read(errPipe[0], buffer, sizeof buffer)) > 0;) {
    err->append(buffer, static_cast<std::size_t>(n));
  }
  close(errPipe[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // As a shell reports it: 128 plus the signal that ended it.
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

// The arguments are std::string and not QString so that they reach the program byte for byte;
// EscapeTest relies on the same helper for a byte that is not valid UTF-8.
class ClosedPipeTest : public testing::TestWithParam<std::vector<std::string>> {};

// The shell's usual 141 for SIGPIPE; with SIGPIPE ignored, 1 and one line.
TEST_P(ClosedPipeTest, EndsWithSigpipeOrStatusOne) {
  std::string err;
  EXPECT_EQ(RunIntoClosedPipe(GetParam(), false, &err), 128 + SIGPIPE);
  err.clear();
  // With the signal ignored the write itself fails with EPIPE, and the program has to notice and
  // report it.
  EXPECT_EQ(RunIntoClosedPipe(GetParam(), true, &err), 1);
  EXPECT_EQ(err, "kalvestro-table: cannot write the output: Broken pipe\n");
}

// The two overloads let FirstWord name both the tests that hold std::string arguments and those
// that hold a QStringList.
std::string Bytes(const std::string& text) {
  return text;
}
std::string Bytes(const QString& text) {
  return text.toStdString();
}

// A test's name from the first argument: "help", "version", "sweep".
template <typename Arguments>
std::string FirstWord(const testing::TestParamInfo<Arguments>& info) {
  std::string word;
  for (char c : Bytes(info.param.front())) {
    // Test names may not contain dashes, so "--help" becomes "help". The first argument must exist
    // and differ from case to case, as names must be unique. The cast is needed because isalnum is
    // undefined for negative char values.
    if (std::isalnum(static_cast<unsigned char>(c))) {
      word += c;
    }
  }
  return word;
}

INSTANTIATE_TEST_SUITE_P(Outputs, ClosedPipeTest,
                         testing::Values(std::vector<std::string>{"--help"},
                                         std::vector<std::string>{"--version"},
                                         std::vector<std::string>{"sweep", "--pfa", "10", "--bw",
                                                                  "1000", "--rc", "10", "--snr",
                                                                  "-20"}),
                         FirstWord<std::vector<std::string>>);

class FullDiskTest : public testing::TestWithParam<QStringList> {};

TEST_P(FullDiskTest, IsAFailure) {
  QProcess process;
  process.setProcessEnvironment(PlainEnvironment());
  process.setStandardOutputFile("/dev/full");
  process.start(KALVESTRO_TABLE_PATH, GetParam());
  ASSERT_TRUE(process.waitForFinished(120'000));
  EXPECT_EQ(process.exitCode(), 1);
  EXPECT_EQ(process.readAllStandardError().toStdString(),
            "kalvestro-table: cannot write the output: No space left on device\n");
}

// Help and version are here because they too must report a failed write, although they compute
// nothing.
INSTANTIATE_TEST_SUITE_P(Outputs, FullDiskTest,
                         testing::Values(QStringList{"--help"}, QStringList{"--version"},
                                         QStringList{"required", "--pfa", "1", "--pd", "50", "--bw",
                                                     "1000", "--rc", "10"}),
                         FirstWord<QStringList>);

// Bytes that are no text reach the refusal escaped; the program never sees them as anything else.
TEST(EscapeTest, InvalidUtf8IsEscaped) {
  std::string err;
  // The closed stdout does not matter here, since a refusal goes to standard error alone. The
  // helper is used for its raw bytes: 0xff occurs nowhere in valid UTF-8.
  RunIntoClosedPipe({"sweep", "--pfa", "10", "--bw", "1000", "--rc", "10", "--snr", "1\xff\n"},
                    true, &err);
  EXPECT_EQ(err, "kalvestro-table: --snr: '1\\xff\\n' is not a number\n");
}

// Exit status and standard error of the program under a limit of its address space.
std::pair<int, std::string> RunWithAddressSpace(long bytes, const QStringList& arguments) {
  QProcess process;
  process.setProcessEnvironment(PlainEnvironment());
  // prlimit sets the limit on itself and then becomes the program, so the test process keeps its
  // own memory and the status read is the program's. The "--" keeps prlimit from taking the
  // program's options as its own.
  process.start("prlimit",
                QStringList{QString("--as=%1").arg(bytes), "--", KALVESTRO_TABLE_PATH} + arguments);
  // EXPECT and not ASSERT, because ASSERT returns without a value and this function has one to
  // return.
  EXPECT_TRUE(process.waitForFinished(120'000));
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "ended by a signal";
  return {process.exitCode(), process.readAllStandardError().toStdString()};
}

// Memory that runs out ends the program with one line and status 1, never a signal: with just
// the address space to start, a list of a million values cannot be held.
TEST(MemoryTest, RunningOutIsStatusOne) {
#ifdef KALVESTRO_TEST_SANITIZED
  GTEST_SKIP() << "the sanitizers reserve more address space than the limit leaves";
#endif
  constexpr long kStep = 2'000'000;
  long limit = 20'000'000;
  // The space needed just to start depends on the machine's libraries, so it is searched for: from
  // 20 MB in steps of 2 MB until --version succeeds. The bound of 1 GB ends the search if it never
  // does.
  while (limit < 1'000'000'000 && RunWithAddressSpace(limit, {"--version"}).first != 0) {
    limit += kStep;
  }
  // 0 to 9.99999 in steps of 0.00001 is exactly 1000000 values, the most that the row limit lets
  // through, so the refusal can only come from memory. One step more than the limit found leaves a
  // few megabytes spare, while a million doubles alone take 8 MB.
  const auto [status, err] = RunWithAddressSpace(
      limit + kStep, {"sweep", "--pfa", "10", "--d", "0:9.99999:0.00001", "--format", "csv"});
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err, "kalvestro-table: out of memory\n");
}

}  // namespace
}  // namespace kalvestro
