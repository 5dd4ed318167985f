#pragma once

#include <charconv>
#include <version>

// The standard's conversions between doubles and text, for every standard library the program is
// built with. libc++ 13 (the one under Debian's emscripten) has no floating-point std::to_chars /
// std::from_chars. There the shortest text is the program's own (text/shortest_digits.h), and so
// is the reading of a short decimal (text/short_decimal.h); the rest is the C library's correctly
// rounded printf and strtod, in its "C" locale, which in WebAssembly work in software long doubles,
// too slow for every cell.

namespace kalvestro {

// The fallback, always built so that a native test can hold it against the standard calls.
namespace fallback_chars {

// The shortest text that reads back as value, fixed or scientific, whichever is shorter.
std::to_chars_result ToChars(char* first, char* last, double value);
// fixed, scientific or general, with precision digits as printf's %.*f, %.*e or %.*g give them.
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format,
                             int precision);
std::from_chars_result FromChars(const char* first, const char* last, double& value,
                                 std::chars_format format = std::chars_format::general);

}  // namespace fallback_chars

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
inline std::to_chars_result ToChars(char* first, char* last, double value) {
  return std::to_chars(first, last, value);
}
inline std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format,
                                    int precision) {
  return std::to_chars(first, last, value, format, precision);
}
inline std::from_chars_result FromChars(const char* first, const char* last, double& value,
                                        std::chars_format format = std::chars_format::general) {
  return std::from_chars(first, last, value, format);
}
#else
using fallback_chars::FromChars;
using fallback_chars::ToChars;
#endif

}  // namespace kalvestro
