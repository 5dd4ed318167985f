#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kalvestro {

// Command-line arguments and file names are bytes, not always UTF-8. These show them whole.

// The length of the valid UTF-8 sequence at bytes[i], or 0 when the byte there starts none (nor
// an overlong form, a surrogate or anything past U+10FFFF).
std::size_t Utf8SequenceAt(std::string_view bytes, std::size_t i);

// The character of the valid UTF-8 sequence of length bytes at bytes[i].
char32_t CharacterAt(std::string_view bytes, std::size_t i, std::size_t length);

// bytes with control characters, backslashes and invalid UTF-8 written as \n, \x1b, \xff: one
// line to show whatever a name holds. Characters that turn the text's direction, break its line
// or show nothing (U+202E, U+2028, U+FEFF) count as controls.
std::string Printable(std::string_view bytes);

// Printable(bytes) between single quotes, as a refusal shows what the user typed.
std::string Quoted(std::string_view bytes);

}  // namespace kalvestro
