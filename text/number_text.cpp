/*
 * Converts doubles to text in full, display or rounded form, turning away infinities and NaN
 * before any digits are written. The Calculation overloads check the outcome first, then hand the
 * value to the double overloads, which still test that it is finite.
 */
#include "text/number_text.h"

#include <array>
#include <charconv>
#include <cmath>

#include "text/char_conversion.h"
#include "text/format_pattern.h"

namespace kalvestro {

namespace {

// Enough for any double in either form.
using DigitBuffer = std::array<char, 40>;

std::string TextOf(const DigitBuffer& buffer, std::to_chars_result result) {
  return std::string(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
}

}  // namespace

// The view points into the caller's buffer, so it holds only until that buffer is reused or
// destroyed.
std::string_view FullTextIn(FullTextBuffer& buffer, double value) {
  if (!std::isfinite(value)) {
    return {};
  }
  const auto written = ToChars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string_view(buffer.data(), static_cast<std::size_t>(written.ptr - buffer.data()));
}

std::optional<std::string> FullText(double value) {
  FullTextBuffer buffer;
  const std::string_view text = FullTextIn(buffer, value);
  // A finite value writes at least one digit, so empty means infinity or NaN.
  if (text.empty()) {
    return std::nullopt;
  }
  return std::string(text);
}

std::optional<std::string> FullText(Calculation calculation) {
  if (calculation.outcome != CalcOutcome::Computed) {
    return std::nullopt;
  }
  return FullText(calculation.value);
}

std::optional<std::string> ShownText(double value, std::string_view pattern) {
  // FormatPattern gives an empty string here, which would otherwise pass as a present text.
  if (!std::isfinite(value)) {
    return std::nullopt;
  }
  return FormatPattern(value, pattern, ".");
}

std::optional<std::string> ShownText(Calculation calculation, std::string_view pattern) {
  if (calculation.outcome != CalcOutcome::Computed) {
    return std::nullopt;
  }
  return ShownText(calculation.value, pattern);
}

// General form switches to an exponent for large values: 1234.5 at 3 digits gives 1.23e+03.
std::optional<std::string> RoundedText(double value, int significantDigits) {
  if (!std::isfinite(value)) {
    return std::nullopt;
  }
  DigitBuffer buffer;
  return TextOf(buffer, ToChars(buffer.data(), buffer.data() + buffer.size(), value,
                                std::chars_format::general, significantDigits));
}

}  // namespace kalvestro
