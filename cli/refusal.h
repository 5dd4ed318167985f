#pragma once

#include <string>
#include <string_view>

namespace kalvestro {

// Why a command line is refused: one line that names the option and shows the user's text with
// Quoted (text/byte_text.h). Thrown while the command line is read, caught by ParseCommandLine.
struct Refusal {
  std::string reason;
};

[[noreturn]] inline void Refuse(std::string reason) {
  throw Refusal{std::move(reason)};
}

// How a refusal names an option: "--pfa".
inline std::string Dashed(std::string_view name) {
  return "--" + std::string(name);
}

}  // namespace kalvestro
