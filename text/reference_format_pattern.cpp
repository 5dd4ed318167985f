#include "text/reference_format_pattern.h"

#include <array>
#include <cmath>

#include "text/char_conversion.h"
#include "text/pattern_text.h"

namespace kalvestro {
namespace {

// Enough fraction digits for the exact decimal value of any double (the smallest subnormal has
// 1074), so rounding sees the true value and not an already rounded one.
constexpr int kExactFractionDigits = 1074;
constexpr std::size_t kExactBufferSize = 310 + 1 + kExactFractionDigits;

struct Digits {
  std::string integer;
  std::string fraction;
};

Digits ExactDigits(double magnitude) {
  std::array<char, kExactBufferSize> buffer;
  const auto result = ToChars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                              std::chars_format::fixed, kExactFractionDigits);
  const std::string_view text(buffer.data(), result.ptr - buffer.data());
  const std::size_t point = text.find('.');
  return {std::string(text.substr(0, point)), std::string(text.substr(point + 1))};
}

// Adds one unit in the last place of a decimal digit string; returns false on a carry out of it.
bool Increment(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return true;
    }
    *it = '0';
  }
  return false;
}

// Rounds to the given places, a half away from zero: the digits are exact, so the first dropped
// digit alone decides.
Digits Round(Digits exact, std::size_t places) {
  if (places >= exact.fraction.size()) {
    return exact;
  }
  const bool up = exact.fraction[places] >= '5';
  exact.fraction.resize(places);
  if (up && !Increment(exact.fraction) && !Increment(exact.integer)) {
    exact.integer.insert(exact.integer.begin(), '1');
  }
  return exact;
}

}  // namespace

std::string ReferenceFormatPattern(double value, std::string_view pattern,
                                   std::string_view decimalSeparator) {
  if (!std::isfinite(value)) {
    return {};
  }
  const Digits rounded = Round(ExactDigits(std::fabs(value)), FractionPlaces(pattern));
  return DisplayText(value < 0, pattern, rounded.integer, rounded.fraction, decimalSeparator);
}

}  // namespace kalvestro
