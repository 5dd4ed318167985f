#include <algorithm>
#include <bit>
#include <cfenv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "text/display_patterns.h"
#include "text/format_pattern.h"
#include "text/reference_format_pattern.h"

namespace {

// Enough for every digit of the exact decimal value of any double.
constexpr int kExactPlaces = 1100;
constexpr std::size_t kBufferSize = 310 + 1 + kExactPlaces + 1;
constexpr int kMostFuzzedPlaces = 20;
// Clearing the low significand bits leaves values with few binary places, among them the exact
// ties that whole random bits almost never give.
constexpr std::uint64_t kCoarseMask = ~((std::uint64_t{1} << 44) - 1);

std::string Printed(double magnitude, int places) {
  static char buffer[kBufferSize];
  std::snprintf(buffer, sizeof buffer, "%.*f", places, magnitude);
  return buffer;
}

// Whether the magnitude lies exactly halfway between two values of the given places: its exact
// expansion has a 5 right after them and nothing but zeros beyond.
bool IsExactTie(double magnitude, int places) {
  const std::string exact = Printed(magnitude, kExactPlaces);
  const std::size_t half = exact.find('.') + 1 + static_cast<std::size_t>(places);
  return exact[half] == '5' && exact.find_first_not_of('0', half + 1) == std::string::npos;
}

// printf rounds to nearest, ties to even, on the exact binary value; the displays round a tie away
// from zero, which for a magnitude is printf's rounding upward.
std::string RoundedMagnitude(double magnitude, int places) {
  if (!IsExactTie(magnitude, places)) {
    return Printed(magnitude, places);
  }
  std::fesetround(FE_UPWARD);
  std::string rounded = Printed(magnitude, places);
  std::fesetround(FE_TONEAREST);
  return rounded;
}

// The display text from printf's digits: a lone 0 before the point and the fraction's trailing
// zeros are not written.
std::string Expected(double value, std::string_view leading, int places,
                     std::string_view separator) {
  const std::string digits = RoundedMagnitude(std::fabs(value), places);
  const std::size_t point = std::min(digits.find('.'), digits.size());
  std::string integer = digits.substr(0, point);
  std::string fraction = point < digits.size() ? digits.substr(point + 1) : "";
  if (integer == "0") {
    integer.clear();
  }
  fraction.erase(fraction.find_last_not_of('0') + 1);
  std::string text(leading);
  if (value < 0) {
    text += '-';
  }
  return text + integer + std::string(separator) + fraction;
}

void CheckOne(double value, std::string_view pattern, std::string_view leading, int places,
              std::string_view separator) {
  const std::string text = kalvestro::FormatPattern(value, pattern, separator);
  // The fast rendering and the exact expansion it replaces must agree everywhere.
  if (text != kalvestro::ReferenceFormatPattern(value, pattern, separator)) {
    std::abort();
  }
  if (!std::isfinite(value)) {
    if (!text.empty()) {
      std::abort();
    }
    return;
  }
  if (text != Expected(value, leading, places, separator)) {
    std::abort();
  }
}

void Check(double value, int places, std::string_view separator) {
  CheckOne(value, kalvestro::kThresholdPattern, "", 4, separator);
  CheckOne(value, kalvestro::kIndexPattern, "", 2, separator);
  CheckOne(value, kalvestro::kPercentPattern, "   ", 2, separator);
  CheckOne(value, "#." + std::string(static_cast<std::size_t>(places), '#'), "", places, separator);
}

}  // namespace

// The first 8 bytes are the value's bits, the next the places of one more pattern, the rest a
// decimal separator.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < sizeof(std::uint64_t) + 1) {
    return 0;
  }
  std::uint64_t bits;
  std::memcpy(&bits, data, sizeof bits);
  const int places = data[sizeof bits] % (kMostFuzzedPlaces + 1);
  const std::string_view separator(reinterpret_cast<const char*>(data) + sizeof bits + 1,
                                   size - sizeof bits - 1);
  Check(std::bit_cast<double>(bits), places, separator);
  Check(std::bit_cast<double>(bits & kCoarseMask), places, separator);
  return 0;
}
