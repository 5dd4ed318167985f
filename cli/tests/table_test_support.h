/*
 * Drives the program as a child process and cuts up what it prints. RunTable starts the binary
 * that the build names in KALVESTRO_TABLE_PATH, by default in PlainEnvironment, and returns a
 * Result; Lines and then Field take its csv apart. The constants pair argument lists with the
 * outputs expected for them, and functions and constants are inline so that several test files can
 * include them.
 */
#pragma once

// What the end-to-end tests of kalvestro-table share: running the built program as a user would,
// reading its csv, and the outputs several tests compare with.

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <ostream>
#include <string>
#include <vector>

// gtest prints a QString as its text rather than its characters' bytes.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace kalvestro {

struct Result {
  int exitCode;
  std::string out;
  std::string err;
};

// No display and no Qt platform: the program must manage without either.
inline QProcessEnvironment PlainEnvironment() {
  // The rest of the environment is inherited. LC_ALL outranks LANG and the other LC_ variables, so
  // setting it fixes the locale whatever the machine has.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANG", "LANGUAGE"}) {
    env.remove(name);
  }
  env.insert("LC_ALL", "C.UTF-8");
  return env;
}

// An empty folder leaves the program in the test's own working directory. The checks are EXPECT
// because gtest's fatal ASSERT needs a function that returns void; after a failed one the caller
// still gets a Result.
inline Result RunTable(const QStringList& arguments,
                       const QProcessEnvironment& env = PlainEnvironment(),
                       const QString& folder = {}) {
  QProcess process;
  process.setProcessEnvironment(env);
  if (!folder.isEmpty()) {
    process.setWorkingDirectory(folder);
  }
  process.start(KALVESTRO_TABLE_PATH, arguments);
  EXPECT_TRUE(process.waitForFinished(120'000)) << "kalvestro-table did not finish";
  // A crash counts as finished, so it has to be told apart from a normal exit here.
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  return {process.exitCode(), process.readAllStandardOutput().toStdString(),
          process.readAllStandardError().toStdString()};
}

inline const QStringList kTypicalPoint = {"--pfa", "10", "--bw",  "1000",
                                          "--rc",  "10", "--snr", "-20"};
// Two p(FA) by three Si/Ni values make six rows. Their d are 2, 20 and 200, and the last lies
// beyond 40, so the blank p(Riv.) is covered as well.
inline const QStringList kSmallSweep = {"sweep", "--pfa", "10,1",  "--bw",     "1000",
                                        "--rc",  "10",    "--snr", "-20:-10:5"};

struct OutputCase {
  const char* name;
  QStringList arguments;
  std::string out;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of OutputCase;
// otherwise a failure would print the object's bytes.
inline void PrintTo(const OutputCase& c, std::ostream* os) {
  *os << c.name;
}

class OutputTest : public testing::TestWithParam<OutputCase> {};

inline constexpr const char* kDetectionText =
    "p(FA) 10 %, BW 1000 Hz, RC 10 s, Si/Ni -20 dB\n"
    "\n"
    "             window      full precision               exact\n"
    "q              1.29   1.290000000000001  1.2815515655446004\n"
    "d                2.  2.0000000000000004\n"
    "p(Riv.) %     54.95  54.946507444068125   55.27696503593531\n";

inline constexpr const char* kDetectionJson =
    "{\"pfa\": 10, \"q\": 1.290000000000001, \"snr_db\": -20, \"d\": 2.0000000000000004, "
    "\"p_riv\": 54.946507444068125, \"p_exact\": 55.27696503593531, \"bw\": 1000, \"rc\": 10, "
    "\"q_exact\": 1.2815515655446004}\n";

// The output for kSmallSweep. At d 200 the p_riv field is empty, which shows as two commas in a
// row.
inline constexpr const char* kSweepCsv =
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

inline constexpr const char* kRequiredJson =
    "{\"pfa\": 1, \"q\": 2.3299999999999943, \"pd\": 50, \"snr_db\": -17.83, "
    "\"d\": 5.432878537678169, \"p_riv\": 50.0394932823935, \"snr_db_exact\": "
    "-17.83840339683844, \"bw\": 1000, \"rc\": 10, \"q_exact\": 2.326347874040841, "
    "\"d_exact\": 5.411894431054341, \"note\": null}\n";

// A field of a csv line.
inline std::string Field(const std::string& line, int index) {
  // index counts from 0 and must be below the number of fields. In 10,1.29,-20 index 2 moves start
  // from 0 to 3 to 8.
  std::size_t start = 0;
  for (int i = 0; i < index; ++i) {
    start = line.find(',', start) + 1;
  }
  // For the last field find gives npos, and substr cuts the huge count down to the rest of the
  // line.
  return line.substr(start, line.find(',', start) - start);
}

// Each line must end in a newline, the last one too; empty text gives no lines.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Hidden is needed to see names that start with a dot, such as the temporary file WriteWholeFile
// makes.
inline QStringList FilesIn(const QTemporaryDir& folder) {
  return QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

}  // namespace kalvestro
