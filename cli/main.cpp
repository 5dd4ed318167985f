// kalvestro-table: the window's arithmetic over many points, its charts and its accuracy.

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <string>

#include "cli/accuracy_report.h"
#include "cli/byte_text.h"
#include "cli/command_line.h"
#include "cli/point_tables.h"
#include "cli/roc_chart.h"
#include "kalvestro_version.h"

namespace {

using kalvestro::Command;

constexpr int kRefused = 2;
constexpr int kFailed = 1;

QStringList ArgumentsOf(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) {
    arguments << kalvestro::TextOfBytes(argv[i]);
  }
  return arguments;
}

void Print(std::FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

void PrintLine(std::FILE* stream, const QString& line) {
  Print(stream, line.toStdString() + (line.endsWith('\n') ? "" : "\n"));
}

// Why the program stops, on one line of standard error.
void Complain(const QString& reason) {
  PrintLine(stderr, "kalvestro-table: " + reason);
}

std::string Output(const kalvestro::Request& request) {
  switch (request.command) {
    case Command::Detection:
      return kalvestro::DetectionOutput(request);
    case Command::Sweep:
      return kalvestro::SweepOutput(request);
    case Command::Required:
      return kalvestro::RequiredOutput(request);
    case Command::Accuracy:
      return kalvestro::AccuracyOutput(request);
    case Command::Roc:
      break;
  }
  return {};
}

// The chart drawing makes its own application object, offscreen, from no argument of the user's.
int DrawChart(const kalvestro::Request& request) {
  const QString failure = kalvestro::WriteRocChart(request);
  if (!failure.isEmpty()) {
    Complain(failure);
    return kFailed;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication::setApplicationName("kalvestro-table");
  QCoreApplication::setApplicationVersion(kalvestro::kVersion);
  using Action = kalvestro::ParsedCommandLine::Action;
  const kalvestro::ParsedCommandLine parsed = kalvestro::ParseCommandLine(ArgumentsOf(argc, argv));
  switch (parsed.action) {
    case Action::Refuse:
      Complain(parsed.text);
      return kRefused;
    case Action::Help:
    case Action::Version:
      PrintLine(stdout, parsed.text);
      return 0;
    case Action::Run:
      break;
  }
  if (parsed.request.command == Command::Roc) {
    return DrawChart(parsed.request);
  }
  QCoreApplication app(argc, argv);
  Print(stdout, Output(parsed.request));
  // A full disk or a closed pipe must not pass for a finished table.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    Complain("cannot write the output");
    return kFailed;
  }
  return 0;
}
