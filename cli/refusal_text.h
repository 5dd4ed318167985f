#pragma once

#include <string>
#include <string_view>

#include "cli/byte_text.h"

namespace kalvestro {

// How a refusal names an option: "--pfa".
inline std::string Dashed(std::string_view name) {
  return "--" + std::string(name);
}

// How a refusal shows the user's text: in quotes, escaped so that the refusal stays one line.
inline std::string Quoted(std::string_view text) {
  return "'" + Printable(text) + "'";
}

}  // namespace kalvestro
