#pragma once

#include <string>
#include <string_view>

namespace kalvestro {

// Writes text as a JSON string, a character at a time through put: quotes, backslashes and
// control characters escaped, every other byte as it is (the texts are UTF-8). The tables' json,
// the page's pictures and option lists, and the window's layout for the page all quote so.
template <typename Put>
void PutJsonString(std::string_view text, Put put) {
  static constexpr char kHex[] = "0123456789abcdef";
  put('"');
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      put('\\');
      put(c);
    } else if (byte < 0x20) {
      for (const char escaped : {'\\', 'u', '0', '0', kHex[byte >> 4], kHex[byte & 0xF]}) {
        put(escaped);
      }
    } else {
      put(c);
    }
  }
  put('"');
}

inline std::string JsonString(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  PutJsonString(text, [&](char c) { quoted += c; });
  return quoted;
}

}  // namespace kalvestro
