// The roc command end to end as a user runs it: the chart file it writes and nothing else.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "cli/tests/table_test_support.h"

namespace kalvestro {
namespace {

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
    for (const char* text :
         {"Si/Ni dB", "p(Riv.) %", "p(FA) 0.1 %", "p(FA) 10 %", "the exact theory"}) {
      EXPECT_TRUE(bytes.contains(text)) << text;
    }
  } else {
    EXPECT_TRUE(bytes.startsWith("\x89PNG\r\n\x1a\n"));
    EXPECT_GT(bytes.size(), 10'000);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, RocTest, testing::Values("svg", "png", "SVG"));

// A new chart is made as any new file is, 0666 less the umask: the rename over it keeps no
// stricter mode of the file it was written in.
TEST(RocFileModeTest, ANewChartHasTheModeTheUmaskLeaves) {
  for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{002}}) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const mode_t before = umask(mask);
    const Result result = RunTable({"roc", "--x", "pfa", "--d", "1,4", "--out", "roc.svg"},
                                   PlainEnvironment(), folder.path());
    umask(before);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    struct stat chart {};
    ASSERT_EQ(stat(folder.filePath("roc.svg").toLocal8Bit().constData(), &chart), 0);
    EXPECT_EQ(chart.st_mode & 07777, 0666 & ~mask) << std::oct << mask;
  }
}

// The words of a help example, "ROC" in double quotes as one.
std::vector<QString> WordsOf(const std::string& line) {
  std::vector<QString> words;
  std::string word;
  bool quoted = false;
  for (char c : line + ' ') {
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ' ' && !quoted) {
      if (!word.empty()) {
        words.push_back(QString::fromStdString(word));
      }
      word.clear();
    } else {
      word += c;
    }
  }
  return words;
}

// Every example that a command's help shows works as written.
TEST(HelpExampleTest, EveryExampleRuns) {
  constexpr const char* kCall = "  kalvestro-table ";
  std::size_t examples = 0;
  for (const char* command : {"detection", "sweep", "required", "roc", "accuracy"}) {
    const Result help = RunTable({command, "--help"});
    ASSERT_EQ(help.exitCode, 0) << command;
    for (const std::string& line : Lines(help.out)) {
      if (!line.starts_with(kCall)) {
        continue;
      }
      ++examples;
      const std::vector<QString> words = WordsOf(line.substr(std::string(kCall).size()));
      QTemporaryDir folder;
      ASSERT_TRUE(folder.isValid());
      const Result run =
          RunTable(QStringList(words.begin(), words.end()), PlainEnvironment(), folder.path());
      EXPECT_EQ(run.exitCode, 0) << line << "\n" << run.err;
      EXPECT_EQ(run.err, "") << line;
      EXPECT_FALSE(run.out.empty() && FilesIn(folder).isEmpty()) << line;
    }
  }
  EXPECT_GE(examples, 5U);
}

}  // namespace
}  // namespace kalvestro
