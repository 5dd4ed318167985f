/*
 * Answers --version and --help on standard output and returns the exit status, or returns nothing
 * so that the caller can go on. The arguments are tried in order and the first one recognised
 * decides: "--help --version" prints just the help.
 */
#include "window/command_line.h"

#include <cstdio>
#include <string_view>

#include "kalvestro_version.h"

namespace kalvestro {
namespace {

constexpr const char* kHelp =
    "Usage: kalvestro [--version | --help]\n"
    "Opens the KALVESTRO window: the detection threshold q from the false-alarm probability\n"
    "p(FA), the detection index d from BW, RC and Si/Ni, and the detection probability p(Riv.)\n"
    "from q and d.\n"
    "\n"
    "  --version  print the version and exit\n"
    "  --help     print this help and exit\n"
    "\n"
    "Other arguments are ignored, Qt's own options (-platform, -style, ...) too; Qt's\n"
    "environment variables apply, such as QT_QPA_PLATFORM=offscreen.\n"
    "The window needs a display (DISPLAY or WAYLAND_DISPLAY); without one, kalvestro says so,\n"
    "with Qt's reason, in one line and exits with status 1.\n";

// A reply that could not be written (a closed or full standard output) is a failure.
int Print(const char* text) {
  // Output may sit in the buffer until the flush, so a write error may show only there. The
  // stream's error flag stays set, so it also covers the pieces of the version line written before
  // this call.
  std::fputs(text, stdout);
  return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 1;
}

}  // namespace

std::optional<int> AnswerOwnOptions(std::span<char* const> arguments) {
  // Skips the program name; the span must therefore hold at least one element.
  for (std::string_view argument : arguments.subspan(1)) {
    if (argument == "--version") {
      std::fputs("kalvestro ", stdout);
      std::fputs(kVersion, stdout);
      return Print("\n");
    }
    if (argument == "--help") {
      return Print(kHelp);
    }
  }
  return std::nullopt;
}

}  // namespace kalvestro
