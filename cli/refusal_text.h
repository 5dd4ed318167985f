#pragma once

#include <string>
#include <string_view>

namespace kalvestro {

// How a refusal names an option: "--pfa". (It shows the user's text with Quoted, in byte_text.h.)
inline std::string Dashed(std::string_view name) {
  return "--" + std::string(name);
}

}  // namespace kalvestro
