// Runs the built kalvestro-table as a user would and checks what it prints, writes and returns.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <string>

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
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANG", "LANGUAGE"}) {
    env.remove(name);
  }
  env.insert("LC_ALL", "C.UTF-8");
  return env;
}

Result RunTable(const QStringList& arguments, const QProcessEnvironment& env = PlainEnvironment(),
                const QString& folder = {}) {
  QProcess process;
  process.setProcessEnvironment(env);
  if (!folder.isEmpty()) {
    process.setWorkingDirectory(folder);
  }
  process.start(KALVESTRO_TABLE_PATH, arguments);
  EXPECT_TRUE(process.waitForFinished(120'000)) << "kalvestro-table did not finish";
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  return {process.exitCode(), process.readAllStandardOutput().toStdString(),
          process.readAllStandardError().toStdString()};
}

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

TEST_P(OutputTest, PrintsExactlyThis) {
  const Result result = RunTable(GetParam().arguments);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out, GetParam().out);
}

const char* const kDetectionText =
    "p(FA) 10 %, BW 1000 Hz, RC 10 s, Si/Ni -20 dB\n"
    "\n"
    "             window      full precision               exact\n"
    "q              1.29   1.290000000000001  1.2815515655446006\n"
    "d                2.  2.0000000000000004\n"
    "p(Riv.) %     54.95  54.946507444068125    55.2769650359353\n";

const char* const kDetectionJson =
    "{\"pfa\": 10, \"q\": 1.290000000000001, \"snr_db\": -20, \"d\": 2.0000000000000004, "
    "\"p_riv\": 54.946507444068125, \"p_exact\": 55.2769650359353}\n";

const char* const kSweepCsv =
    "pfa,q,snr_db,d,p_riv,p_exact\n"
    "10,1.290000000000001,-20,2.0000000000000004,54.946507444068125,55.2769650359353\n"
    "10,1.290000000000001,-15,20.000000000000004,99.92975975965906,99.9290073159946\n"
    "10,1.290000000000001,-10,200,,100\n"
    "1,2.3299999999999943,-20,2.0000000000000004,17.986437865065934,18.084900903427624\n"
    "1,2.3299999999999943,-15,20.000000000000004,98.3938913580133,98.40550549994386\n"
    "1,2.3299999999999943,-10,200,,100\n";

const char* const kRequiredJson =
    "{\"pfa\": 1, \"q\": 2.3299999999999943, \"pd\": 50, \"snr_db\": -17.83, "
    "\"d\": 5.432878537678169, \"p_riv\": 50.0394932823935, \"snr_db_exact\": "
    "-17.838403396838444}\n";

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
                   "| q | 1.29 | 1.290000000000001 | 1.2815515655446006 |\n"
                   "| d | 2. | 2.0000000000000004 |  |\n"
                   "| p(Riv.) % | 54.95 | 54.946507444068125 | 55.2769650359353 |\n"},
        OutputCase{"DetectionCsv",
                   QStringList{"detection"} + kTypicalPoint + QStringList{"--format", "csv"},
                   "pfa,q,snr_db,d,p_riv,p_exact\n"
                   "10,1.290000000000001,-20,2.0000000000000004,54.946507444068125,"
                   "55.2769650359353\n"},
        OutputCase{"DetectionJson",
                   QStringList{"detection"} + kTypicalPoint + QStringList{"--format=json"},
                   kDetectionJson},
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
        // A BW of 0 is skipped by the window: rows without values, not an error.
        OutputCase{"SweepJsonSkipped",
                   QStringList{"sweep", "--pfa", "10", "--bw", "0", "--rc", "10", "--snr",
                               "-20:-19:1", "--format", "json"},
                   "[\n"
                   "  {\"pfa\": 10, \"q\": 1.290000000000001, \"snr_db\": -20, \"d\": null, "
                   "\"p_riv\": null, \"p_exact\": null},\n"
                   "  {\"pfa\": 10, \"q\": 1.290000000000001, \"snr_db\": -19, \"d\": null, "
                   "\"p_riv\": null, \"p_exact\": null}\n"
                   "]\n"},
        // 0.3 / 0.1 falls just short of 3 in doubles, yet TO counts; the last Si/Ni is 3 * 0.1,
        // whose shortest text is not 0.3.
        OutputCase{"SweepDecimalStepReachesTo",
                   QStringList{"sweep", "--pfa", "10", "--bw", "0", "--rc", "10", "--snr",
                               "0:0.3:0.1", "--format", "csv"},
                   "pfa,q,snr_db,d,p_riv,p_exact\n"
                   "10,1.290000000000001,0,,,\n"
                   "10,1.290000000000001,0.1,,,\n"
                   "10,1.290000000000001,0.2,,,\n"
                   "10,1.290000000000001,0.30000000000000004,,,\n"},
        OutputCase{"SweepOneNumber",
                   QStringList{"sweep", "--pfa", "10", "--bw", "1e3", "--rc", "+10", "--snr",
                               "-2e1", "--format", "json"},
                   "[\n  {\"pfa\": 10, \"q\": 1.290000000000001, \"snr_db\": -20, "
                   "\"d\": 2.0000000000000004, \"p_riv\": 54.946507444068125, "
                   "\"p_exact\": 55.2769650359353}\n]\n"},
        OutputCase{
            "RequiredText",
            QStringList{"required", "--pfa", "1", "--pd", "50", "--bw", "1000", "--rc", "10"},
            "p(FA) 1 %, p(Riv.) wanted 50 %, BW 1000 Hz, RC 10 s\n"
            "\n"
            "             window      full precision                exact\n"
            "q              2.33  2.3299999999999943    2.326347874040841\n"
            "Si/Ni dB                         -17.83  -17.838403396838444\n"
            "d              5.43   5.432878537678169\n"
            "p(Riv.) %     50.04    50.0394932823935\n"},
        OutputCase{"RequiredCsv",
                   QStringList{"required", "--pfa", "1", "--pd", "50", "--bw", "1000", "--rc", "10",
                               "--format", "csv"},
                   "pfa,q,pd,snr_db,d,p_riv,snr_db_exact\n"
                   "1,2.3299999999999943,50,-17.83,5.432878537678169,50.0394932823935,"
                   "-17.838403396838444\n"},
        OutputCase{"RequiredJson",
                   QStringList{"required", "--pfa", "1", "--pd", "50", "--bw", "1000", "--rc", "10",
                               "--format", "json"},
                   kRequiredJson},
        OutputCase{"RequiredUnreachable",
                   QStringList{"required", "--pfa", "0.1", "--pd", "100", "--bw", "1000", "--rc",
                               "10", "--format", "json"},
                   "{\"pfa\": 0.1, \"q\": 3.00999999999998, \"pd\": 100, \"snr_db\": null, "
                   "\"d\": null, \"p_riv\": null, \"snr_db_exact\": null}\n"},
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

INSTANTIATE_TEST_SUITE_P(Options, HelpTest, testing::Values("--help", "-h", "--help-all"));

// The locale must not change a single character of the output. The Italian locale is the build's
// own (LOCPATH), so the test runs the same on a machine that never generated one.
QProcessEnvironment ItalianEnvironment() {
  QProcessEnvironment env = PlainEnvironment();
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
  const Result numbers =
      RunTable({"detection", "--pfa", "10", "--bw", "1000,5", "--rc", "10", "--snr", "-20"},
               ItalianEnvironment());
  EXPECT_EQ(numbers.exitCode, 2) << "the comma is no decimal point, in any locale";
}

TEST(OutputFailureTest, AFullDiskIsAFailure) {
  QProcess process;
  process.setProcessEnvironment(PlainEnvironment());
  process.setStandardOutputFile("/dev/full");
  process.start(KALVESTRO_TABLE_PATH, kSmallSweep);
  ASSERT_TRUE(process.waitForFinished(120'000));
  EXPECT_EQ(process.exitCode(), 1);
  EXPECT_EQ(process.readAllStandardError().toStdString(),
            "kalvestro-table: cannot write the output\n");
}

QStringList FilesIn(const QTemporaryDir& folder) {
  return QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

class RocTest : public testing::TestWithParam<const char*> {};

TEST_P(RocTest, WritesTheChartAndNothingElse) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString name = QString("roc.") + GetParam();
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
    for (const char* text : {"Si/Ni dB", "p(Riv.) %", "p(FA) 0.1 %", "p(FA) 10 %, exact theory"}) {
      EXPECT_TRUE(bytes.contains(text)) << text;
    }
  } else {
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
  EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
  EXPECT_EQ(FilesIn(folder), QStringList{});
}

// A roc command that is fine but for what each case changes; it would write chart.svg.
QStringList Roc(const QStringList& replaced) {
  QStringList arguments = {"roc", "--pfa", "10",        "--bw",  "1000",     "--rc",
                           "10",  "--snr", "-30:-10:1", "--out", "chart.svg"};
  for (qsizetype i = 0; i + 1 < replaced.size(); i += 2) {
    arguments[arguments.indexOf(replaced[i]) + 1] = replaced[i + 1];
  }
  return arguments;
}

INSTANTIATE_TEST_SUITE_P(
    Refused, BadInputTest,
    testing::Values(
        BadCase{"NoCommand", {}, "no command"},
        BadCase{"UnknownCommand", {"tabulate", "--pfa", "10"}, "'tabulate'"},
        BadCase{"SecondCommand", {"accuracy", "sweep"}, "'sweep'"},
        BadCase{"UnknownOption", Roc({}) + QStringList{"--speed", "3"}, "speed"},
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
        BadCase{"Comma", Roc({"--rc", "1,5"}), "--rc: '1,5'"},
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
                "--snr"},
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
