#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kalvestro {

// Where a written exponent is held in size: beyond any exponent that a double's digits reach, and
// far from overflowing the sums made of it.
inline constexpr std::int64_t kScannedExponentCap = 1'000'000;

// A decimal as written: its significant digits as an integer, trailing zeros included, their
// number of places after the point, and the written exponent, held at kScannedExponentCap in size.
template <typename Integer>
struct ScannedDecimal {
  Integer significand;
  std::int64_t places;
  std::int64_t writtenExponent;

  std::int64_t Exponent() const { return writtenExponent - places; }
};

// digits[.digits][(e|E)[+-]digits], no sign, as a text already found to be a number has it; empty
// where it has more than mostDigits digits from its first non-zero one.
template <typename Integer>
std::optional<ScannedDecimal<Integer>> ScanDecimal(std::string_view text, int mostDigits) {
  ScannedDecimal<Integer> decimal{0, 0, 0};
  int digits = 0;
  bool fraction = false;
  std::size_t i = 0;
  for (; i < text.size() && ((text[i] >= '0' && text[i] <= '9') || text[i] == '.'); ++i) {
    if (text[i] == '.') {
      fraction = true;
      continue;
    }
    decimal.places += fraction ? 1 : 0;
    // Leading zeros are no significant digits.
    if (decimal.significand == 0 && text[i] == '0') {
      continue;
    }
    if (++digits > mostDigits) {
      return std::nullopt;
    }
    decimal.significand = decimal.significand * 10 + (text[i] - '0');
  }
  const bool negative = i + 1 < text.size() && text[i + 1] == '-';
  for (i += negative || (i + 1 < text.size() && text[i + 1] == '+') ? 2 : 1; i < text.size(); ++i) {
    decimal.writtenExponent = decimal.writtenExponent < kScannedExponentCap
                                  ? decimal.writtenExponent * 10 + (text[i] - '0')
                                  : decimal.writtenExponent;
  }
  decimal.writtenExponent = negative ? -decimal.writtenExponent : decimal.writtenExponent;
  return decimal;
}

}  // namespace kalvestro
