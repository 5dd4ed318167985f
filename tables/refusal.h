#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kalvestro {

// Why a question is refused: the options it blames, as data, and one line that names them and
// shows the user's text with Quoted (text/byte_text.h). Thrown by the checks, caught where the
// front end asked.
struct Refusal {
  // The options blamed, as the program names them without dashes ("pfa"), the one to mend first;
  // none when the command itself is at fault.
  std::vector<std::string> fields;
  std::string reason;
};

[[noreturn]] inline void Refuse(std::vector<std::string> fields, std::string reason) {
  throw Refusal{std::move(fields), std::move(reason)};
}

// A refusal that blames no option.
[[noreturn]] inline void Refuse(std::string reason) {
  Refuse({}, std::move(reason));
}

// How a front end names an option in a refusal's words.
using OptionNaming = std::string (*)(std::string_view name);

// How the program and the page name an option: "--pfa".
inline std::string Dashed(std::string_view name) {
  return "--" + std::string(name);
}

// A refusal of one option, "--pfa: " and the words.
[[noreturn]] inline void RefuseOption(std::string_view name, const std::string& words,
                                      OptionNaming naming = Dashed) {
  Refuse({std::string(name)}, naming(name) + ": " + words);
}

}  // namespace kalvestro
