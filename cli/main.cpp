// kalvestro-table: the window's arithmetic over many points, its charts and its accuracy.

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/roc_chart.h"
#include "formats/output.h"
#include "kalvestro_version.h"
#include "tables/accuracy_report.h"
#include "tables/point_tables.h"
#include "text/out_of_memory.h"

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
int WriteChart(const kalvestro::Question& request) {
  const kalvestro::RocChartOutcome outcome = kalvestro::WriteRocChart(request);
  if (!outcome.failure.empty()) {
    Complain(outcome.failure);
    return outcome.refused ? kRefused : kFailed;
  }
  return 0;
}

// Why the output could not be written, in the user's terms where errno's are not: a standard
// output closed (held by /dev/null, read-only) fails with EBADF.
std::string WhyNotWritten(int error) {
  if (error == EBADF) {
    return ": standard output is not open for writing";
  }
  return error == 0 ? "" : std::string(": ") + std::strerror(error);
}

// A full disk or a closed pipe must not pass for a finished output.
int Finished(kalvestro::Output& out) {
  if (!out.Finish()) {
    Complain("cannot write the output" + WhyNotWritten(out.Error()));
    return kFailed;
  }
  return 0;
}

// A descriptor of 0 to 2 that the caller left closed (`>&-`) would be the next file the program
// opens, and output meant for it would land there: each is taken by /dev/null, read-only, so that
// writing to a closed standard output fails as it should.
void HoldStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) < 0 && errno == EBADF) {
      const int held = open("/dev/null", O_RDONLY);
      if (held >= 0 && held != fd) {
        dup2(held, fd);
        close(held);
      }
    }
  }
}

int WriteTable(const kalvestro::Question& request) {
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
  HoldStandardDescriptors();
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    // Whatever was half written stays so; the status and the line say it is not whole.
    Complain(kalvestro::kOutOfMemory);
    return kFailed;
  }
}
