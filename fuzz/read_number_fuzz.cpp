#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "text/read_number.h"

namespace {

// The input's bytes as a plain decimal number: an optional sign, digits and at most one '.'.
std::string PlainDecimal(std::string_view bytes) {
  std::string text;
  bool point = false;
  for (const char byte : bytes) {
    const auto code = static_cast<unsigned char>(byte);
    if (text.empty() && (byte == '-' || byte == '+')) {
      text += byte;
    } else if (!point && code % 11 == 10) {
      text += '.';
      point = true;
    } else {
      text += static_cast<char>('0' + code % 11 % 10);
    }
  }
  return text;
}

}  // namespace

// Any text reads as a number, never NaN; a plain decimal reads exactly as strtod reads it in the C
// locale, which this process never leaves. Compared as numbers: "-0" reads as 0, strtod's -0.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (std::isnan(kalvestro::ReadNumber(bytes))) {
    std::abort();
  }
  const std::string plain = PlainDecimal(bytes);
  if (kalvestro::ReadNumber(plain) != std::strtod(plain.c_str(), nullptr)) {
    std::abort();
  }
  return 0;
}
