#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "arith/bit_cast.h"
#include "text/char_conversion.h"

namespace {

[[noreturn]] void Fail() {
  std::abort();
}

// The first 8 bytes as a double: its shortest text is the standard's, character for character.
void CompareShortest(std::string_view bytes) {
  if (bytes.size() < sizeof(std::uint64_t)) {
    return;
  }
  std::uint64_t bits;
  std::memcpy(&bits, bytes.data(), sizeof bits);
  const auto value = kalvestro::BitCast<double>(bits);
  if (value != value) {
    return;
  }
  std::array<char, 32> standard;
  std::array<char, 32> fallback;
  const auto s = std::to_chars(standard.data(), standard.data() + standard.size(), value);
  const auto f =
      kalvestro::fallback_chars::ToChars(fallback.data(), fallback.data() + fallback.size(), value);
  if (std::string_view(standard.data(), static_cast<std::size_t>(s.ptr - standard.data())) !=
      std::string_view(fallback.data(), static_cast<std::size_t>(f.ptr - fallback.data()))) {
    Fail();
  }
}

// The input as text: read to the same stop, error and bits as the standard reads it.
void CompareReading(std::string_view text) {
  for (const std::chars_format format :
       {std::chars_format::general, std::chars_format::fixed, std::chars_format::scientific}) {
    double standard = -1.5;
    double fallback = -1.5;
    const auto s = std::from_chars(text.data(), text.data() + text.size(), standard, format);
    const auto f = kalvestro::fallback_chars::FromChars(text.data(), text.data() + text.size(),
                                                        fallback, format);
    const bool sameValue =
        (standard != standard && fallback != fallback) ||
        kalvestro::BitCast<std::uint64_t>(standard) == kalvestro::BitCast<std::uint64_t>(fallback);
    if (s.ptr != f.ptr || s.ec != f.ec || !sameValue) {
      Fail();
    }
  }
}

}  // namespace

// The fallback conversions, used where the standard library lacks them, against this one's.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CompareShortest(bytes);
  CompareReading(bytes);
  return 0;
}
