#include "text/byte_text.h"

#include <algorithm>
#include <array>

namespace kalvestro {

// The caller must keep i below bytes.size(), as the lead byte is read unchecked.
std::size_t Utf8SequenceAt(std::string_view bytes, std::size_t i) {
  const auto at = [&bytes](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  const unsigned char lead = at(i);
  if (lead < 0x80) {
    return 1;
  }
  // Leads 0x80 to 0xC1 give 0: they are continuation bytes, or could only start an overlong pair.
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || i + length > bytes.size()) {
    return 0;
  }
  for (std::size_t k = 1; k < length; ++k) {
    if ((at(i + k) & 0xC0) != 0x80) {
      return 0;
    }
  }
  // No overlong form, no surrogate, nothing past U+10FFFF.
  const unsigned char second = at(i + 1);
  // The second byte settles all four cases: E0 80 AF would spell '/' in three bytes, and F4 90 80
  // 80 would be U+110000.
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) ||
      (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90)) {
    return 0;
  }
  return length;
}

char32_t CharacterAt(std::string_view bytes, std::size_t i, std::size_t length) {
  constexpr std::array<unsigned char, 5> kLeadBits = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t character = static_cast<unsigned char>(bytes[i]) & kLeadBits[length];
  for (std::size_t k = 1; k < length; ++k) {
    character = (character << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
  }
  return character;
}

namespace {

// Characters a terminal obeys rather than shows: C0 and C1 controls, and those that reorder the
// rest of the line (bidirectional marks, embeddings, overrides and isolates), end it (line and
// paragraph separators) or are invisible (the byte-order mark), so a name could pass for another.
bool IsControl(char32_t character) {
  return character < 0x20 || (character >= 0x7F && character < 0xA0) || character == 0x061C ||
         character == 0x200E || character == 0x200F ||
         (character >= 0x2028 && character <= 0x202E) ||
         (character >= 0x2066 && character <= 0x2069) || character == 0xFEFF;
}

}  // namespace

std::string Printable(std::string_view bytes) {
  constexpr std::array<char, 17> kHex = {"0123456789abcdef"};
  std::string text;
  const auto escape = [&](unsigned char byte) {
    text += "\\x";
    text += kHex[byte >> 4];
    text += kHex[byte & 0xF];
  };
  for (std::size_t i = 0; i < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    const std::size_t length = Utf8SequenceAt(bytes, i);
    const bool control = length != 0 && IsControl(CharacterAt(bytes, i, length));
    if (byte == '\n') {
      text += "\\n";
    } else if (byte == '\\') {
      text += "\\\\";
    } else if (length == 0 || control) {
      for (std::size_t k = 0; k < std::max<std::size_t>(length, 1); ++k) {
        escape(static_cast<unsigned char>(bytes[i + k]));
      }
    } else {
      text.append(bytes.substr(i, length));
    }
    i += std::max<std::size_t>(length, 1);
  }
  return text;
}

std::string Quoted(std::string_view bytes) {
  // Appended rather than added up: GCC's inlining of "'" + text + "'" warns falsely at -O3.
  const std::string printable = Printable(bytes);
  std::string quoted;
  quoted.reserve(printable.size() + 2);
  quoted.append(1, '\'').append(printable).append(1, '\'');
  return quoted;
}

}  // namespace kalvestro
