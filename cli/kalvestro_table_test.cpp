// Runs the built kalvestro-table as a user would and checks what it prints, writes and returns.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <string>
#include <vector>

#include "kalvestro_version.h"

namespace kalvestro {
namespace {

struct Result {
  int exitCode;
  std::string out;
  std::string err;
};

// No display and no Qt platform: the program must manage without either.
QProcessEnvironment PlainEnvironment() {
  // Starts from the real environment, so that PATH and the like still work, and takes out what
  // could lend a display or a language. LC_ALL overrides LANG and the single LC_ variables, so
  // setting it fixes the locale whatever the machine has.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANG", "LANGUAGE"}) {
    env.remove(name);
  }
  env.insert("LC_ALL", "C.UTF-8");
  return env;
}

// Runs the program to its end and returns all it printed. folder becomes the child's working
// directory, so a relative --out lands there; empty leaves the test's own. The checks inside are
// non-fatal, so the caller still gets a Result, with the test already marked as failed.
Result RunTable(const QStringList& arguments, const QProcessEnvironment& env = PlainEnvironment(),
                const QString& folder = {}) {
  QProcess process;
  process.setProcessEnvironment(env);
  if (!folder.isEmpty()) {
    process.setWorkingDirectory(folder);
  }
  process.start(KALVESTRO_TABLE_PATH, arguments);
  // Fails for a program that could not start as well as for one still running after two minutes;
  // in the second case QProcess kills the child when it is destroyed.
  EXPECT_TRUE(process.waitForFinished(120'000)) << "kalvestro-table did not finish";
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  return {process.exitCode(), process.readAllStandardOutput().toStdString(),
          process.readAllStandardError().toStdString()};
}

// Options only, without a command, so that each test can put the command in front; kSmallSweep
// below starts with its own. The point gives d = 2 * BW * RC * 10^(dB / 5) = 2 * 1000 * 10 * 10^-4
// = 2.
const QStringList kTypicalPoint = {"--pfa", "10", "--bw", "1000", "--rc", "10", "--snr", "-20"};
const QStringList kSmallSweep = {"sweep", "--pfa", "10,1",  "--bw",     "1000",
                                 "--rc",  "10",    "--snr", "-20:-10:5"};

struct OutputCase {
  const char* name;
  QStringList arguments;
  std::string out;
};

void PrintTo(const OutputCase& c, std::ostream* os) {
  *os << c.name;
}

class OutputTest : public testing::TestWithParam<OutputCase> {};

// Only for runs that succeed: status 0, silence on standard error and an exact match of standard
// output. err is added to the first check, so that a refusal explains itself in the failure.
TEST_P(OutputTest, PrintsExactlyThis) {
  const Result result = RunTable(GetParam().arguments);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out, GetParam().out);
}

// Shared with LocaleTest, which expects the same text under another locale. The exact p is the
// normal distribution at sqrt(d) - q: 1.41421 - 1.28155 = 0.13266, which gives 55.28 %. The window
// uses its own q of 1.29 and so gives less.
const char* const kDetectionText =
    "p(FA) 10 %, BW 1000 Hz, RC 10 s, Si/Ni -20 dB\n"
    "\n"
    "             window      full precision               exact\n"
    "q              1.29   1.290000000000001  1.2815515655446004\n"
    "d                2.  2.0000000000000004\n"
    "p(Riv.) %     54.95  54.946507444068125   55.27696503593531\n";

const char* const kDetectionJson =
    "{\"pfa\": 10, \"q\": 1.290000000000001, \"snr_db\": -20, \"d\": 2.0000000000000004, "
    "\"p_riv\": 54.946507444068125, \"p_exact\": 55.27696503593531, \"bw\": 1000, \"rc\": 10, "
    "\"q_exact\": 1.2815515655446004}\n";

// The two p(FA) by three Si/Ni of kSmallSweep, each step of 5 dB multiplying d by ten. The field
// of p_riv is left empty, not zero, where d is 200 and so above 40; the exact value is still
// there.
const char* const kSweepCsv =
    "pfa,q,snr_db,d,p_riv,p_exact,bw,rc,q_exact\n"
    "10,1.290000000000001,-20,2.0000000000000004,54.946507444068125,55.27696503593531,1000,10,"
    "1.2815515655446004\n"
    "10,1.290000000000001,-15,20.000000000000004,99.92975975965906,99.9290073159946,1000,10,"
    "1.2815515655446004\n"
    "10,1.290000000000001,-10,200,,100,1000,10,1.2815515655446004\n"
    "1,2.3299999999999943,-20,2.0000000000000004,17.986437865065934,18.08490090342762,1000,10,"
    "2.326347874040841\n"
    "1,2.3299999999999943,-15,20.000000000000004,98.3938913580133,98.40550549994386,1000,10,"
    "2.326347874040841\n"
    "1,2.3299999999999943,-10,200,,100,1000,10,2.326347874040841\n";

// -17.83 is the grid's answer for the window: d = 20000 * 10^(-17.83 / 5) = 5.4329. The exact
// theory needs only d 5.4119, at -17.8384 dB, and is not tied to the grid. note is null because
// nothing is left blank.
const char* const kRequiredJson =
    "{\"pfa\": 1, \"q\": 2.3299999999999943, \"pd\": 50, \"snr_db\": -17.83, "
    "\"d\": 5.432878537678169, \"p_riv\": 50.0394932823935, \"snr_db_exact\": "
    "-17.83840339683844, \"bw\": 1000, \"rc\": 10, \"q_exact\": 2.326347874040841, "
    "\"d_exact\": 5.411894431054341, \"note\": null}\n";

// Covers detection, sweep, required and --version. The window's q is 3.01 both for 0.1 % and for
// 5e-324 %, while the exact q goes on to 38.59. In RequiredUnreachable the note has two parts
// joined by '; ', the window's reason and then that of the exact theory, which gives 100 % to no
// finite d. A sweep prints a json array even for one row; detection and required print an object
// for one point.
INSTANTIATE_TEST_SUITE_P(
    Commands, OutputTest,
    testing::Values(
        OutputCase{"DetectionText", QStringList{"detection"} + kTypicalPoint, kDetectionText},
        OutputCase{"DetectionMarkdown",
                   QStringList{"detection"} + kTypicalPoint + QStringList{"--format", "markdown"},
                   "p(FA) 10 %, BW 1000 Hz, RC 10 s, Si/Ni -20 dB\n"
                   "\n"
                   "|  | window | full precision | exact |\n"
                   "| --- | ---: | ---: | ---: |\n"
                   "| q | 1.29 | 1.290000000000001 | 1.2815515655446004 |\n"
                   "| d | 2. | 2.0000000000000004 |  |\n"
                   "| p(Riv.) % | 54.95 | 54.946507444068125 | 55.27696503593531 |\n"},
        OutputCase{"DetectionCsv",
                   QStringList{"detection"} + kTypicalPoint + QStringList{"--format", "csv"},
                   "pfa,q,snr_db,d,p_riv,p_exact,bw,rc,q_exact\n"
                   "10,1.290000000000001,-20,2.0000000000000004,54.946507444068125,"
                   "55.27696503593531,1000,10,1.2815515655446004\n"},
        OutputCase{"DetectionJson",
                   QStringList{"detection"} + kTypicalPoint + QStringList{"--format=json"},
                   kDetectionJson},
        // The smallest p(FA) still has its exact threshold: the percentage is never divided by
        // 100 before its logarithm.
        OutputCase{"DetectionJsonSmallestPfa",
                   QStringList{"detection", "--pfa", "5e-324", "--bw", "1000", "--rc", "10",
                               "--snr", "-20", "--format", "json"},
                   "{\"pfa\": 5e-324, \"q\": 3.00999999999998, \"snr_db\": -20, "
                   "\"d\": 2.0000000000000004, \"p_riv\": 5.524638388336628, "
                   "\"p_exact\": 9.444028592425997e-301, \"bw\": 1000, \"rc\": 10, "
                   "\"q_exact\": 38.58685582904937}\n"},
        OutputCase{"SweepText", kSmallSweep,
                   "p(FA) %     q  Si/Ni dB     d  p(Riv.) %  p(D) exact %\n"
                   "     10  1.29       -20    2.      54.95         55.28\n"
                   "     10  1.29       -15   20.      99.93         99.93\n"
                   "     10  1.29       -10  200.        n/a          100.\n"
                   "      1  2.33       -20    2.      17.99         18.08\n"
                   "      1  2.33       -15   20.      98.39         98.41\n"
                   "      1  2.33       -10  200.        n/a          100.\n"},
        OutputCase{"SweepCsv", kSmallSweep + QStringList{"--format", "csv"}, kSweepCsv},
        OutputCase{"SweepMarkdown",
                   QStringList{"sweep", "--pfa", "10", "--bw", "1000", "--rc", "10", "--snr",
                               "-20:-10:10", "--format", "markdown"},
                   "| p(FA) % | q | Si/Ni dB | d | p(Riv.) % | p(D) exact % |\n"
                   "| ---: | ---: | ---: | ---: | ---: | ---: |\n"
                   "| 10 | 1.29 | -20 | 2. | 54.95 | 55.28 |\n"
                   "| 10 | 1.29 | -10 | 200. | n/a | 100. |\n"},
        // A d beyond 40 gets no p(Riv.) from the window; the exact theory still has one.
        OutputCase{"SweepJsonBeyondForty",
                   QStringList{"sweep", "--pfa", "10", "--bw", "1000", "--rc", "10", "--snr", "-10",
                               "--format", "json"},
                   "[\n"
                   "  {\"pfa\": 10, \"q\": 1.290000000000001, \"snr_db\": -10, \"d\": 200, "
                   "\"p_riv\": null, \"p_exact\": 100, \"bw\": 1000, \"rc\": 10, "
                   "\"q_exact\": 1.2815515655446004}\n"
                   "]\n"},
        // In binary 0.3 / 0.1 falls short of 3 and 3 * 0.1 is 0.30000000000000004; the points are
        // the decimals typed, 0 is 0, and TO counts.
        // At the largest p(FA) accepted, q is 0.02; d = 10^(Si/Ni / 10), 1 at 0 dB.
        OutputCase{"SweepDecimalStepReachesTo",
                   QStringList{"sweep", "--pfa", "49.5", "--bw", "0.5", "--rc", "1", "--snr",
                               "-0.3:0.3:0.1", "--format", "csv"},
                   "pfa,q,snr_db,d,p_riv,p_exact,bw,rc,q_exact\n"
                   "49.5,0.02,-0.3,0.8709635899560805,81.94671315370286,82.14019012731003,0.5,1,"
                   "0.012533469508069264\n"
                   "49.5,0.02,-0.2,0.9120108393559097,82.51360774858767,82.70211834383664,0.5,1,"
                   "0.012533469508069264\n"
                   "49.5,0.02,-0.1,0.954992586021436,83.07978275183558,83.26533921385041,0.5,1,"
                   "0.012533469508069264\n"
                   "49.5,0.02,0,1,83.64801805088054,83.8293008538365,0.5,1,0.012533469508069264\n"
                   "49.5,0.02,0.1,1.0471285480508998,84.21736171370256,84.39342297065939,0.5,1,"
                   "0.012533469508069264\n"
                   "49.5,0.02,0.2,1.0964781961431849,84.78352167144674,84.95709733320153,0.5,1,"
                   "0.012533469508069264\n"
                   "49.5,0.02,0.3,1.148153621496883,85.35226893313974,85.51968847590186,0.5,1,"
                   "0.012533469508069264\n"},
        // d given directly: the window's p(Riv.) at q 1.29 for d 0, 2, 20 and 40 as cited for the
        // window (9.85013071306523, 54.946507444068125, 99.92975975965906, 100.00281811874936).
        OutputCase{"SweepByIndex",
                   QStringList{"sweep", "--pfa", "10", "--d",
                               "0,2.0000000000000004,20.000000000000004,40", "--format", "csv"},
                   "pfa,q,d,p_riv,p_exact,q_exact\n"
                   "10,1.290000000000001,0,9.85013071306523,10.000000000000002,1.2815515655446004\n"
                   "10,1.290000000000001,2.0000000000000004,54.946507444068125,55.27696503593531,"
                   "1.2815515655446004\n"
                   "10,1.290000000000001,20.000000000000004,99.92975975965906,99.9290073159946,"
                   "1.2815515655446004\n"
                   "10,1.290000000000001,40,100.00281811874936,99.99997708598724,"
                   "1.2815515655446004\n"},
        OutputCase{"SweepOneNumber",
                   QStringList{"sweep", "--pfa", "10", "--bw", "1e3", "--rc", "+10", "--snr",
                               "-2e1", "--format", "json"},
                   "[\n  {\"pfa\": 10, \"q\": 1.290000000000001, \"snr_db\": -20, "
                   "\"d\": 2.0000000000000004, \"p_riv\": 54.946507444068125, "
                   "\"p_exact\": 55.27696503593531, \"bw\": 1000, \"rc\": 10, "
                   "\"q_exact\": 1.2815515655446004}\n]\n"},
        OutputCase{
            "RequiredText",
            QStringList{"required", "--pfa", "1", "--pd", "50", "--bw", "1000", "--rc", "10"},
            "p(FA) 1 %, p(Riv.) wanted 50 %, BW 1000 Hz, RC 10 s\n"
            "\n"
            "             window      full precision               exact\n"
            "q              2.33  2.3299999999999943   2.326347874040841\n"
            "Si/Ni dB                         -17.83  -17.83840339683844\n"
            "d              5.43   5.432878537678169   5.411894431054341\n"
            "p(Riv.) %     50.04    50.0394932823935\n"},
        OutputCase{"RequiredCsv",
                   QStringList{"required", "--pfa", "1", "--pd", "50", "--bw", "1000", "--rc", "10",
                               "--format", "csv"},
                   "pfa,q,pd,snr_db,d,p_riv,snr_db_exact,bw,rc,q_exact,d_exact,note\n"
                   "1,2.3299999999999943,50,-17.83,5.432878537678169,50.0394932823935,"
                   "-17.83840339683844,1000,10,2.326347874040841,5.411894431054341,\n"},
        OutputCase{"RequiredJson",
                   QStringList{"required", "--pfa", "1", "--pd", "50", "--bw", "1000", "--rc", "10",
                               "--format", "json"},
                   kRequiredJson},
        OutputCase{"RequiredUnreachable",
                   QStringList{"required", "--pfa", "0.1", "--pd", "100", "--bw", "1000", "--rc",
                               "10", "--format", "json"},
                   "{\"pfa\": 0.1, \"q\": 3.00999999999998, \"pd\": 100, \"snr_db\": null, "
                   "\"d\": null, \"p_riv\": null, \"snr_db_exact\": null, \"bw\": 1000, "
                   "\"rc\": 10, \"q_exact\": 3.0902323061678136, \"d_exact\": null, "
                   "\"note\": \"needs d above 40; not reachable\"}\n"},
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
    EXPECT_NE(result.out.find(std::string("  ") + command + " "), std::string::npos) << command;
  }
}

INSTANTIATE_TEST_SUITE_P(Options, HelpTest, testing::Values("--help", "-h"));

// What --help promises about the chart's size is what the program takes: 300 to 10000 a side.
TEST(HelpTest, StatesTheChartSizesTaken) {
  // The sentence is searched in the printed help, so it must stay on one line there: a line break
  // inside it would fail this test.
  EXPECT_NE(RunTable({"--help"}).out.find("each side from 300 to 10000."), std::string::npos);
  EXPECT_NE(RunTable({"--help"}).out.find("-d is --d, -x is --x"), std::string::npos);
}

// The locale must not change a single character of the output. The Italian locale is the build's
// own (LOCPATH), so the test runs the same on a machine that never generated one.
QProcessEnvironment ItalianEnvironment() {
  // Builds on PlainEnvironment, so that a run differs from the others in its locale alone. glibc
  // looks for locales in LOCPATH, and LC_ALL replaces the C.UTF-8 set before.
  QProcessEnvironment env = PlainEnvironment();
  env.insert("LOCPATH", KALVESTRO_TEST_LOCPATH);
  env.insert("LC_ALL", "it_IT.UTF-8");
  return env;
}

TEST(LocaleTest, AnItalianLocaleChangesNothing) {
  // First make sure the environment is the one meant: a locale whose decimal separator is ','.
  // Asked of a child, as the program itself meets it: newlocale under LOCPATH leaks inside glibc.
  QProcess locale;
  // Without this step the test could pass for nothing: a program that cannot find the locale
  // carries on in the C locale, whose decimal point is '.' anyway.
  locale.setProcessEnvironment(ItalianEnvironment());
  locale.start("locale", {"-k", "decimal_point"});
  ASSERT_TRUE(locale.waitForFinished(30'000));
  ASSERT_EQ(locale.readAllStandardError().toStdString(), "")
      << "no it_IT.UTF-8 locale under " << KALVESTRO_TEST_LOCPATH;
  ASSERT_EQ(locale.readAllStandardOutput().toStdString(), "decimal_point=\",\"\n");

  EXPECT_EQ(RunTable(QStringList{"detection"} + kTypicalPoint, ItalianEnvironment()).out,
            kDetectionText);
  EXPECT_EQ(RunTable(kSmallSweep + QStringList{"--format", "csv"}, ItalianEnvironment()).out,
            kSweepCsv);
  EXPECT_EQ(RunTable({"required", "--pfa", "1", "--pd", "50", "--bw", "1000", "--rc", "10",
                      "--format", "json"},
                     ItalianEnvironment())
                .out,
            kRequiredJson);
  // Under this locale 1000,5 would be one number to a locale-aware reader. Here it is two values,
  // and detection takes one.
  const Result numbers =
      RunTable({"detection", "--pfa", "10", "--bw", "1000,5", "--rc", "10", "--snr", "-20"},
               ItalianEnvironment());
  EXPECT_EQ(numbers.exitCode, 2) << "the comma is no decimal point, in any locale";
}

// /dev/full can be opened but fails each write with 'no space left'. Output this short may sit in
// a buffer until the end, so the program has to notice a failed flush, not only a failed write.
// Status 1 tells this apart from a bad command line, which is 2.
TEST(OutputFailureTest, AFullDiskIsAFailure) {
  QProcess process;
  process.setProcessEnvironment(PlainEnvironment());
  process.setStandardOutputFile("/dev/full");
  process.start(KALVESTRO_TABLE_PATH, kSmallSweep);
  ASSERT_TRUE(process.waitForFinished(120'000));
  EXPECT_EQ(process.exitCode(), 1);
  EXPECT_EQ(process.readAllStandardError().toStdString(),
            "kalvestro-table: cannot write the output: No space left on device\n");
}

// Hidden entries count too, so a temporary file left behind under a dotted name is seen; . and ..
// are left out, so an empty folder gives an empty list.
QStringList FilesIn(const QTemporaryDir& folder) {
  return QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

class RocTest : public testing::TestWithParam<const char*> {};

TEST_P(RocTest, WritesTheChartAndNothingElse) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString name = QString("roc.") + GetParam();
  // name has no folder, so the chart goes to the child's working directory, the temporary one.
  // Three p(FA) by the 41 points of -30:-10:0.5 are 123 combinations, well within the row limit.
  const Result result = RunTable({"roc", "--pfa", "0.1,1,10", "--bw", "1000", "--rc", "10", "--snr",
                                  "-30:-10:0.5", "--out", name},
                                 PlainEnvironment(), folder.path());
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(FilesIn(folder), QStringList{name});
  QFile chart(folder.filePath(name));
  ASSERT_TRUE(chart.open(QIODevice::ReadOnly));
  const QByteArray bytes = chart.readAll();
  if (name.toLower().endsWith("svg")) {
    EXPECT_TRUE(bytes.startsWith("<?xml"));
    for (const char* text :
         {"Si/Ni dB", "p(Riv.) %", "p(FA) 0.1 %", "p(FA) 10 %", "the exact theory"}) {
      // The labels can be found only while the svg keeps them as text; drawn as outlines their
      // letters would not be in the file.
      EXPECT_TRUE(bytes.contains(text)) << text;
    }
  } else {
    // The eight bytes that begin a png. \x89 ends at P, which is no hexadecimal digit, so the
    // escape takes in just two.
    EXPECT_TRUE(bytes.startsWith("\x89PNG\r\n\x1a\n"));
    EXPECT_GT(bytes.size(), 10'000);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, RocTest, testing::Values("svg", "png", "SVG"));

struct BadCase {
  const char* name;
  QStringList arguments;
  const char* named;  // what the message must name
};

void PrintTo(const BadCase& c, std::ostream* os) {
  *os << c.name;
}

class BadInputTest : public testing::TestWithParam<BadCase> {};

TEST_P(BadInputTest, RefusesWithOneLineAndWritesNothing) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const Result result = RunTable(GetParam().arguments, PlainEnvironment(), folder.path());
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_TRUE(result.err.starts_with("kalvestro-table: ")) << result.err;
  EXPECT_NE(result.err.find(GetParam().named), std::string::npos) << result.err;
  // The first newline must be the last character, so the message is a single ended line. For an
  // empty err both sides would be npos; the prefix check above catches that.
  EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
  EXPECT_EQ(FilesIn(folder), QStringList{});
}

// A roc command that is fine but for what each case changes; it would write chart.svg.
QStringList Roc(const QStringList& replaced) {
  QStringList arguments = {"roc", "--pfa", "10",        "--bw",  "1000",     "--rc",
                           "10",  "--snr", "-30:-10:1", "--out", "chart.svg"};
  // replaced is read in pairs of option and new value; Roc({"--bw", "0"}) finds --bw at 3 and
  // overwrites the 1000 at 4. The option must be one of those above: for any other indexOf gives
  // -1, and the value would replace roc itself.
  for (qsizetype i = 0; i + 1 < replaced.size(); i += 2) {
    arguments[arguments.indexOf(replaced[i]) + 1] = replaced[i + 1];
  }
  return arguments;
}

// The limits worked out: -30:-10:1e-5 has 2000001 points in one list; 0:400000:1 has 400001,
// allowed alone, but three p(FA) make 1200003 rows; 0:5:0.00001 has 500001, and two p(FA) make
// 1000002. The -1000 after --bw is taken as its value in spite of the dash and refused for its
// range. An option given a second time is refused even with a good value. Cases whose text has the
// prefix and the newline pin the whole line.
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
        BadCase{"RangeTooManyDigits", Roc({"--snr", "1e300:2e300:1"}), "--snr: '1e300:2e300:1'"},
        // The offending text is shown escaped, so that the refusal stays one line.
        BadCase{"NewlineEscaped", Roc({"--bw", "10\n20"}), "--bw: '10\\n20' is not a number"},
        BadCase{"EscapeEscaped", Roc({"--bw", "\x1b[31m"}), "'\\x1b[31m'"},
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

}  // namespace
}  // namespace kalvestro

namespace kalvestro {
namespace {

// A field of a csv line.
std::string Field(const std::string& line, int index) {
  // index counts from 0 and the field must exist: past the last comma find gives npos, and npos +
  // 1 is 0, so the search would start over from the first field. Quotes are not understood, so no
  // field may hold a comma.
  std::size_t start = 0;
  for (int i = 0; i < index; ++i) {
    start = line.find(',', start) + 1;
  }
  // For the last field find gives npos, and substr cuts the too large length to what is left. Two
  // commas side by side give an empty field.
  return line.substr(start, line.find(',', start) - start);
}

// text must be empty or end in a newline. The newline of the last line moves start to the end of
// text and stops the loop; without it end + 1 would be 0 and the loop would begin again.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Every point of a range is the decimal typed: its row is, bit for bit, the one point that
// detection gives for that decimal, as the window would for the same entry.
TEST(RangeTest, EveryPointIsTheDecimalTyped) {
  // 400 steps from -40 to 0 make 401 points, and the header is row 0, hence the 402 below and the
  // k + 1.
  const Result sweep = RunTable({"sweep", "--pfa", "10", "--bw", "1000", "--rc", "10", "--snr",
                                 "-40:0:0.1", "--format", "csv"});
  ASSERT_EQ(sweep.exitCode, 0) << sweep.err;
  const std::vector<std::string> rows = Lines(sweep.out);
  ASSERT_EQ(rows.size(), 402U);
  for (std::size_t k = 0; k <= 400; ++k) {
    // Counts tenths of a dB in whole numbers, so typed is built without rounding: k = 82 gives 318
    // and '-31.8', and k = 400 gives '0.0' without a minus.
    const int tenths = 400 - static_cast<int>(k);
    std::string typed = tenths > 0 ? "-" : "";
    typed.append(std::to_string(tenths / 10)).append(1, '.').append(std::to_string(tenths % 10));
    const Result point = RunTable({"detection", "--pfa", "10", "--bw", "1000", "--rc", "10",
                                   "--snr", QString::fromStdString(typed), "--format", "csv"});
    ASSERT_EQ(point.exitCode, 0) << point.err;
    // Whole rows are compared as text; both commands write the same nine columns. at(1) throws
    // when there is no such row, which fails the test.
    EXPECT_EQ(rows[k + 1], Lines(point.out).at(1)) << typed;
  }
  EXPECT_EQ(Field(rows[83], 2), "-31.8");
  EXPECT_EQ(Field(rows[401], 2), "0");
}

TEST(RangeTest, MinusZeroIsZero) {
  const Result result = RunTable(
      {"sweep", "--pfa", "10", "--bw", "1000", "--rc", "10", "--snr", "-0", "--format", "csv"});
  EXPECT_EQ(Field(Lines(result.out).at(1), 2), "0");
}

// The row limit itself passes, one row per p(FA) and d, d varying fastest; one more is refused
// (in the table of refusals).
TEST(RowLimitTest, AMillionRowsPass) {
  // 9.99999 / 0.00001 is 999999 steps, so exactly 1000000 rows, and the header makes 1000001
  // lines.
  const Result result =
      RunTable({"sweep", "--pfa", "10", "--d", "0:9.99999:0.00001", "--format", "csv"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::vector<std::string> rows = Lines(result.out);
  ASSERT_EQ(rows.size(), 1'000'001U);
  EXPECT_EQ(rows[0], "pfa,q,d,p_riv,p_exact,q_exact");
  // With --d given there are no snr_db, bw and rc columns, so field 2 is d here and not Si/Ni.
  EXPECT_EQ(Field(rows[1], 2), "0");
  EXPECT_EQ(Field(rows[2], 2), "1e-05");
  EXPECT_EQ(Field(rows[1'000'000], 2), "9.99999");
}

// 2 x 2 x 1 x 2 values give eight rows after the header. Within one p(FA) and BW the Si/Ni changes
// first; p(FA), the first option, changes last.
TEST(ListTest, OneRowPerCombinationTheLastFastest) {
  const Result result = RunTable({"sweep", "--pfa", "10,1", "--bw", "1000,100", "--rc", "10",
                                  "--snr", "-20,-15", "--format", "csv"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::vector<std::string> rows = Lines(result.out);
  ASSERT_EQ(rows.size(), 9U);
  const char* const expected[][3] = {
      {"10", "1000", "-20"}, {"10", "1000", "-15"}, {"10", "100", "-20"}, {"10", "100", "-15"},
      {"1", "1000", "-20"},  {"1", "1000", "-15"},  {"1", "100", "-20"},  {"1", "100", "-15"}};
  for (std::size_t r = 0; r < 8; ++r) {
    EXPECT_EQ(Field(rows[r + 1], 0), expected[r][0]) << r;
    EXPECT_EQ(Field(rows[r + 1], 6), expected[r][1]) << r;
    EXPECT_EQ(Field(rows[r + 1], 2), expected[r][2]) << r;
  }
  // The cited point: p(FA) 10 %, BW 1000 Hz, RC 10 s, -20 dB gives d 2.0000000000000004 and
  // p(Riv.) 54.946507444068125.
  EXPECT_EQ(Field(rows[1], 3), "2.0000000000000004");
  EXPECT_EQ(Field(rows[1], 4), "54.946507444068125");
}

// BW 1000 with RC 1 and BW 100 with RC 10 have the same product and so the same d; only their own
// columns, 6 and 7, tell the order of these rows.
TEST(ListTest, BwVariesSlowerThanRc) {
  const Result result = RunTable({"sweep", "--pfa", "10", "--bw", "1000,100", "--rc", "10,1",
                                  "--snr", "-20", "--format", "csv"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::vector<std::string> rows = Lines(result.out);
  ASSERT_EQ(rows.size(), 5U);
  const char* const expected[][2] = {{"1000", "10"}, {"1000", "1"}, {"100", "10"}, {"100", "1"}};
  for (std::size_t r = 0; r < 4; ++r) {
    EXPECT_EQ(Field(rows[r + 1], 6), expected[r][0]) << r;
    EXPECT_EQ(Field(rows[r + 1], 7), expected[r][1]) << r;
  }
}

// Near 100 % the exact d keeps its precision: (q_FA - q_D)^2 for p(FA) 1 % and p(D) 99.9999 %
// (the double nearest), worked out to 60 digits with mpmath, is 50.1231741611562154578561.
TEST(RequiredExactTest, KeepsItsPrecisionNear100) {
  // Near 100 % the part that counts is 100 - p(D), here 0.0001 %; taking it from a fraction
  // already rounded near 1 would cost several digits. It is read back from field 10, d_exact.
  const Result result = RunTable({"required", "--pfa", "1", "--pd", "99.9999", "--bw", "1000",
                                  "--rc", "10", "--format", "csv"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const double d = std::stod(Field(Lines(result.out).at(1), 10));
  // Doubles between 32 and 64 are 2^-47, about 7.1e-15, apart, so this allows four steps.
  EXPECT_NEAR(d, 50.1231741611562154578561, 4 * 7.2e-15);
}

// p(Riv.) of one point, as detection gives it.
double PRivAt(const QString& pfa, const QString& bw, const QString& rc, const QString& snr) {
  // Runs detection anew, so required's answers are judged by the program's own one-point
  // arithmetic. -1 stands for an empty field, where d is above 40 and the window gives nothing; it
  // is below every target, so such a point counts as not reaching it.
  const Result point = RunTable(
      {"detection", "--pfa", pfa, "--bw", bw, "--rc", rc, "--snr", snr, "--format", "csv"});
  const std::string field = Field(Lines(point.out).at(1), 4);
  return field.empty() ? -1 : std::stod(field);
}

struct ReasonCase {
  const char* name;
  QStringList arguments;  // --pfa, --pd, --bw, --rc
  const char* snrDb;      // the csv field
  const char* note;
};

void PrintTo(const ReasonCase& c, std::ostream* os) {
  *os << c.name;
}

class RequiredReasonTest : public testing::TestWithParam<ReasonCase> {};

TEST_P(RequiredReasonTest, SaysWhyAValueIsBlank) {
  const Result result =
      RunTable(QStringList{"required"} + GetParam().arguments + QStringList{"--format", "csv"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::vector<std::string> rows = Lines(result.out);
  ASSERT_EQ(rows.size(), 2U);
  EXPECT_EQ(Field(rows[1], 3), GetParam().snrDb);
  // note is the last column and holds no comma, so what follows the last comma is the note, or
  // nothing when it is empty.
  EXPECT_EQ(rows[1].substr(rows[1].rfind(',') + 1), GetParam().note);
}

// d = 2 * BW * RC * 10^(dB / 5) runs through the cases. At -42.16 dB, BW 1000 and RC 10 give 20000
// * 10^-8.432, about 7.4e-5: enough to lift the window from 9.85 % to 10 %, while the exact theory
// gives 10 % without a signal. At -14.24 dB d is about 28.4, still within 40, and the window's
// p(Riv.) passes 100 %, which the exact theory does not reach.
INSTANTIATE_TEST_SUITE_P(
    Reasons, RequiredReasonTest,
    testing::Values(
        // The window's p(Riv.) at d = 0 is 9.85 % at p(FA) 10 %.
        ReasonCase{"NoSignalNeeded",
                   {"--pfa", "10", "--pd", "5", "--bw", "1000", "--rc", "10"},
                   "",
                   "no signal needed"},
        // At q 3.01 and d 40 p(Riv.) is about 99.95 %.
        ReasonCase{"NeedsDAbove40",
                   {"--pfa", "0.1", "--pd", "99.99", "--bw", "1000", "--rc", "10"},
                   "",
                   "needs d above 40"},
        // d = 2 * 1e60 * 10 * 10^-60 = 20 already at -300 dB.
        ReasonCase{"AnySnr",
                   {"--pfa", "1", "--pd", "50", "--bw", "1e60", "--rc", "10"},
                   "",
                   "any Si/Ni on the grid reaches it"},
        // At 300 dB d is 2e-10.
        ReasonCase{"NotReachable",
                   {"--pfa", "1", "--pd", "50", "--bw", "1e-70", "--rc", "1"},
                   "",
                   "not reachable"},
        ReasonCase{"OnlyPast100",
                   {"--pfa", "10", "--pd", "100", "--bw", "1000", "--rc", "10"},
                   "-14.24",
                   "reached only because p(Riv.) passes 100 %"},
        // The window's p(Riv.) at d = 0 is 9.85 %, so it needs a little signal; the exact p(D) at
        // d = 0 is p(FA) itself.
        ReasonCase{"ExactNoSignalNeeded",
                   {"--pfa", "10", "--pd", "10", "--bw", "1000", "--rc", "10"},
                   "-42.16",
                   "no signal needed"},
        ReasonCase{
            "Reached", {"--pfa", "1", "--pd", "50", "--bw", "1000", "--rc", "10"}, "-17.83", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The Si/Ni found is where the one-point p(Riv.) first reaches the target on the 0.01 dB grid.
struct GridEndCase {
  // found is text because it serves twice, compared with the csv field and passed back as --snr;
  // below is one step of 0.01 dB under it.
  const char* name;
  QString pfa, pd, bw, rc;
  const char* found;
  const char* below;  // the grid point under it
};

class RequiredGridTest : public testing::TestWithParam<GridEndCase> {};

// Reaching the target at found and falling short one step below proves found to be the first such
// point as long as p(Riv.) rises with Si/Ni.
TEST_P(RequiredGridTest, FindsTheFirstGridPointThatReaches) {
  const GridEndCase& c = GetParam();
  const Result result = RunTable(
      {"required", "--pfa", c.pfa, "--pd", c.pd, "--bw", c.bw, "--rc", c.rc, "--format", "csv"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(Field(Lines(result.out).at(1), 3), c.found);
  const double pd = c.pd.toDouble();
  EXPECT_GE(PRivAt(c.pfa, c.bw, c.rc, c.found), pd);
  EXPECT_LT(PRivAt(c.pfa, c.bw, c.rc, c.below), pd);
}

INSTANTIATE_TEST_SUITE_P(
    Grid, RequiredGridTest,
    testing::Values(
        // d at 300 dB is 5.44, just above the 5.43 that 50 % needs; at 299.99 dB it is below.
        GridEndCase{"Top", "1", "50", "2.72e-60", "1", "300", "299.99"},
        // d at -299.99 dB reaches it, at -300 dB it does not.
        GridEndCase{"NextToBottom", "1", "50", "2.71e60", "1", "-299.99", "-300"},
        GridEndCase{"Cited", "1", "90", "1000", "10", "-15.92", "-15.93"},
        GridEndCase{"Past100", "10", "100", "1000", "10", "-14.24", "-14.25"}),
    [](const auto& info) { return std::string(info.param.name); });

// Rows of required over lists, the last option fastest, every reason in its own row.
TEST(RequiredListTest, OneRowPerCombination) {
  const Result result = RunTable({"required", "--pfa", "10,1", "--pd", "5,90", "--bw", "1000",
                                  "--rc", "10", "--format", "json"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  QJsonParseError error;
  const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(result.out), &error);
  // A text that does not parse gives an empty document, whose array would be empty; stopping here
  // shows the parse error's code instead.
  ASSERT_EQ(error.error, QJsonParseError::NoError);
  const QJsonArray rows = json.array();
  ASSERT_EQ(rows.size(), 4);
  const double expected[][2] = {{10, 5}, {10, 90}, {1, 5}, {1, 90}};
  for (qsizetype r = 0; r < 4; ++r) {
    EXPECT_EQ(rows[r]["pfa"].toDouble(), expected[r][0]);
    EXPECT_EQ(rows[r]["pd"].toDouble(), expected[r][1]);
    EXPECT_EQ(rows[r]["bw"].toDouble(), 1000);
  }
  EXPECT_EQ(rows[0]["note"].toString(), "no signal needed");
  // isNull is false for a key that is not there, so this also checks that the row has a note at
  // all.
  EXPECT_TRUE(rows[1]["note"].isNull());
  EXPECT_EQ(rows[3]["snr_db"].toDouble(), -15.92);
}

// Runs the program with stdout on the write end of a pipe whose read end is already closed.
int RunIntoClosedPipe(const std::vector<std::string>& arguments, bool ignorePipeSignal,
                      std::string* err) {
  // out takes the program's output and loses its reader; errPipe carries standard error back to
  // the test. -1 reports a failed pipe, a value no run of the program can give.
  int out[2];
  int errPipe[2];
  if (pipe(out) != 0 || pipe(errPipe) != 0) {
    return -1;
  }
  // Closed before the fork, so that the child inherits no reader of its own output. With one left
  // open in either process, the writes would go into the pipe and succeed.
  close(out[0]);
  const pid_t child = fork();
  if (child == 0) {
    // Set in both cases because the child inherits what the test runner had. A signal that is
    // ignored or at its default stays so across execv.
    signal(SIGPIPE, ignorePipeSignal ? SIG_IGN : SIG_DFL);
    dup2(out[1], STDOUT_FILENO);
    dup2(errPipe[1], STDERR_FILENO);
    close(errPipe[0]);
    std::vector<char*> argv;
    std::string program = KALVESTRO_TABLE_PATH;
    argv.push_back(program.data());
    // argv holds pointers into program and copies, so both are complete before their addresses are
    // taken and live until execv replaces the process.
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies) {
      argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached only when execv fails. _exit ends the child at once, without running the test's exit
    // handlers or writing its inherited buffers a second time.
    _exit(127);
  }
  close(out[1]);
  // The parent's copies of the writing ends must go: with this one open, the read below would wait
  // for ever, since the pipe's end is seen only when no writer is left.
  close(errPipe[1]);
  char buffer[4096];
  // Read to the end before waiting for the child: a child that filled the pipe would block, and
  // waitpid with it.
  for (ssize_t n; (n = read(errPipe[0], buffer, sizeof buffer)) > 0;) {
    err->append(buffer, static_cast<std::size_t>(n));
  }
  close(errPipe[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // As a shell reports it: 128 plus the signal that ended it.
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

class ClosedPipeTest : public testing::TestWithParam<std::vector<std::string>> {};

// The shell's usual 141 for SIGPIPE; with SIGPIPE ignored, 1 and one line.
TEST_P(ClosedPipeTest, EndsWithSigpipeOrStatusOne) {
  std::string err;
  // By default SIGPIPE ends the program, so there is no message to check: 128 + 13 = 141 on Linux.
  EXPECT_EQ(RunIntoClosedPipe(GetParam(), false, &err), 128 + SIGPIPE);
  // RunIntoClosedPipe appends to err, so what the first run wrote must not stay in.
  err.clear();
  EXPECT_EQ(RunIntoClosedPipe(GetParam(), true, &err), 1);
  EXPECT_EQ(err, "kalvestro-table: cannot write the output: Broken pipe\n");
}

INSTANTIATE_TEST_SUITE_P(Outputs, ClosedPipeTest,
                         testing::Values(std::vector<std::string>{"--help"},
                                         std::vector<std::string>{"--version"},
                                         std::vector<std::string>{"sweep", "--pfa", "10", "--bw",
                                                                  "1000", "--rc", "10", "--snr",
                                                                  "-20"}));

// Makes the check of OutputFailureTest for help, version and a required table, so that sweep is
// not the one output covered.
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

INSTANTIATE_TEST_SUITE_P(Outputs, FullDiskTest,
                         testing::Values(QStringList{"--help"}, QStringList{"--version"},
                                         QStringList{"required", "--pfa", "1", "--pd", "50", "--bw",
                                                     "1000", "--rc", "10"}));

// Bytes that are no text reach the refusal escaped; the program never sees them as anything else.
TEST(EscapeTest, InvalidUtf8IsEscaped) {
  std::string err;
  // The bytes go straight to execv, whereas a QStringList would have to turn \xff, which is not
  // UTF-8, into something else on the way. The refusal comes without any output, so the closed
  // pipe plays no part.
  RunIntoClosedPipe({"sweep", "--pfa", "10", "--bw", "1000", "--rc", "10", "--snr", "1\xff\n"},
                    true, &err);
  EXPECT_EQ(err, "kalvestro-table: --snr: '1\\xff\\n' is not a number\n");
}

// Exit status and standard error of the program under a limit of its address space.
std::pair<int, std::string> RunWithAddressSpace(long bytes, const QStringList& arguments) {
  // prlimit sets the limit on itself and then becomes the program, so the limit counts from the
  // program's first moment. '--' keeps prlimit from reading the program's options as its own.
  QProcess process;
  process.setProcessEnvironment(PlainEnvironment());
  process.start("prlimit",
                QStringList{QString("--as=%1").arg(bytes), "--", KALVESTRO_TABLE_PATH} + arguments);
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
  // What the program needs to start depends on the machine and its libraries, so it is searched
  // for: from 20 MB up in steps of 2 MB until --version works.
  constexpr long kStep = 2'000'000;
  long limit = 20'000'000;
  while (limit < 1'000'000'000 && RunWithAddressSpace(limit, {"--version"}).first != 0) {
    limit += kStep;
  }
  // Once the search has gone up a step, the start is known to need more than limit - kStep, so
  // this leaves less than 4 MB to spare, while a million doubles take 8 MB. The extra step gives
  // the start some room, so that the failure comes from the list.
  const auto [status, err] = RunWithAddressSpace(
      limit + kStep, {"sweep", "--pfa", "10", "--d", "0:9.99999:0.00001", "--format", "csv"});
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err, "kalvestro-table: out of memory\n");
}

}  // namespace
}  // namespace kalvestro
