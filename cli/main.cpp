// kalvestro-table: the window's arithmetic over many points, its charts and its accuracy.

#include <QCoreApplication>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "cli/accuracy_report.h"
#include "cli/command_line.h"
#include "cli/point_tables.h"
#include "cli/roc_chart.h"
#include "formats/output.h"
#include "kalvestro_version.h"

namespace {

using kalvestro::Command;

constexpr int kRefused = 2;
constexpr int kFailed = 1;

// Why the program stops, on one line of standard error; any text of the user's in it is escaped.
void Complain(const std::string& reason) {
  const std::string line = "kalvestro-table: " + reason + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

// The arguments reach Qt's application object only as the program's name: none of the user's is
// taken for one of Qt's own options.
int fixedArgc = 1;
char programName[] = "kalvestro-table";
char* fixedArgv[] = {programName, nullptr};

// The chart drawing makes its own application object, offscreen and from the same fixed
// arguments; this process makes none, so that only roc loads Qt Gui.
int WriteChart(const kalvestro::Request& request) {
  const std::string failure = kalvestro::WriteRocChart(request);
  if (!failure.empty()) {
    Complain(failure);
    return kFailed;
  }
  return 0;
}

// A full disk or a closed pipe must not pass for a finished output.
int Finished(kalvestro::Output& out) {
  if (!out.Finish()) {
    const int error = out.Error();
    Complain(std::string("cannot write the output") + (error == 0 ? "" : ": ") +
             (error == 0 ? "" : std::strerror(error)));
    return kFailed;
  }
  return 0;
}

int WriteTable(const kalvestro::Request& request) {
  QCoreApplication app(fixedArgc, fixedArgv);
  kalvestro::Output out(stdout);
  switch (request.command) {
    case Command::Detection:
      kalvestro::WriteDetection(request, out);
      break;
    case Command::Sweep:
      kalvestro::WriteSweep(request, out);
      break;
    case Command::Required:
      kalvestro::WriteRequired(request, out);
      break;
    case Command::Accuracy:
      out.Append(kalvestro::AccuracyOutput(request));
      break;
    case Command::Roc:
      break;
  }
  return Finished(out);
}

int Run(int argc, char** argv) {
  QCoreApplication::setApplicationName("kalvestro-table");
  QCoreApplication::setApplicationVersion(kalvestro::kVersion);
  const std::vector<std::string> arguments(argv, argv + argc);
  using Action = kalvestro::ParsedCommandLine::Action;
  const kalvestro::ParsedCommandLine parsed = kalvestro::ParseCommandLine(arguments);
  switch (parsed.action) {
    case Action::Refuse:
      Complain(parsed.text);
      return kRefused;
    case Action::Help:
    case Action::Version: {
      kalvestro::Output out(stdout);
      out.Append(parsed.text);
      if (!parsed.text.ends_with('\n')) {
        out.Append('\n');
      }
      return Finished(out);
    }
    case Action::Run:
      break;
  }
  if (parsed.request.command == Command::Roc) {
    return WriteChart(parsed.request);
  }
  return WriteTable(parsed.request);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    // Whatever was half written stays so; the status and the line say it is not whole.
    Complain("out of memory");
    return kFailed;
  }
}
