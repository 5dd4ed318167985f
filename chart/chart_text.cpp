/*
 * Checks a text one UTF-8 sequence at a time and returns the reason for the first fault it meets,
 * worded to follow the name of what was checked.
 */
#include "chart/chart_text.h"

#include "text/byte_text.h"

namespace kalvestro {

namespace {

// The code point of the valid UTF-8 sequence of length bytes at text[i].
char32_t CodePointAt(std::string_view text, std::size_t i, std::size_t length) {
  // Indexed by sequence length, the mask strips the length marker from the lead byte. For C3 A9,
  // 0xC3 & 0x1F is 3, and 3 << 6 | 0x29 gives U+00E9.
  static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t point = static_cast<unsigned char>(text[i]) & kLeadBits[length];
  for (std::size_t k = 1; k < length; ++k) {
    point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  }
  return point;
}

// A carriage return counts as a control here.
bool IsControl(char32_t point) {
  return (point < 0x20 && point != '\n' && point != '\t') || (point >= 0x7F && point < 0xA0);
}

}  // namespace

std::string ChartTextFault(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t length = Utf8SequenceAt(bytes, i);
    if (length == 0) {
      return "is not UTF-8 text";
    }
    const char32_t point = CodePointAt(bytes, i, length);
    if (IsControl(point)) {
      return "holds a control character, which a chart cannot show";
    }
    if (point == 0xFFFE || point == 0xFFFF) {
      return "holds U+FFFE or U+FFFF, which are not characters";
    }
    i += length;
  }
  return {};
}

}  // namespace kalvestro
