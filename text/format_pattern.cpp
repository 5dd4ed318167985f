#include "text/format_pattern.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>

#include "arith/bit_cast.h"
#include "text/char_conversion.h"
#include "text/pattern_text.h"
#include "text/wide_integer.h"

namespace kalvestro {
namespace {

// The exact decimal value of any double has at most 309 integer and 1074 fraction digits; more
// places than that round nothing.
constexpr std::size_t kMostIntegerDigits = 309;
constexpr std::size_t kMostFractionDigits = 1074;
// Room before the digits for the 1 that a carry out of the integer part writes.
constexpr std::size_t kCarryRoom = 1;
// Enough for the displays' patterns, and far more, without touching the heap.
constexpr std::size_t kSmallBufferSize = 384;

constexpr int kSignificandBits = 52;
constexpr int kExponentBias = 1023;
// The places that the integer rounding takes: 10^19 is the last power of ten below 2^64.
constexpr std::size_t kMostIntegerPlaces = 19;

// A finite magnitude as significand * 2^exponent.
struct Binary {
  std::uint64_t significand;
  int exponent;
};

Binary Decompose(double magnitude) {
  const auto bits = BitCast<std::uint64_t>(magnitude);
  const std::uint64_t fractionMask = (std::uint64_t{1} << kSignificandBits) - 1;
  const int biased = static_cast<int>(bits >> kSignificandBits);
  const std::uint64_t significand =
      biased == 0 ? bits & fractionMask : (bits & fractionMask) | (fractionMask + 1);
  return {significand, std::max(biased, 1) - kExponentBias - kSignificandBits};
}

// The exponent of the lowest set bit of a finite, nonzero magnitude: it is m * 2^e with m odd.
int LowestBitExponent(double magnitude) {
  const Binary binary = Decompose(magnitude);
  return binary.exponent + std::countr_zero(binary.significand);
}

// Whether the magnitude lies exactly halfway between two values of the given places. With it
// m * 2^e, m odd, 2 * magnitude * 10^places = m * 5^places * 2^(e + places + 1), an odd integer
// just when e = -(places + 1).
bool IsTie(double magnitude, std::size_t places) {
  return magnitude != 0 && LowestBitExponent(magnitude) == -static_cast<int>(places) - 1;
}

// A tie's digits, written with one place more (its last digit the 5, exactly), rounded away from
// zero. Writes a carry out of the integer part into the character before first.
std::string_view RoundTieAway(char* first, char* last) {
  --last;
  if (last[-1] == '.') {
    --last;
  }
  for (char* digit = last; digit != first;) {
    --digit;
    if (*digit == '.') {
      continue;
    }
    if (*digit != '9') {
      ++*digit;
      return {first, static_cast<std::size_t>(last - first)};
    }
    *digit = '0';
  }
  *--first = '1';
  return {first, static_cast<std::size_t>(last - first)};
}

std::uint64_t PowerOfTen(std::size_t places) {
  std::uint64_t power = 1;
  for (std::size_t k = 0; k < places; ++k) {
    power *= 10;
  }
  return power;
}

// magnitude * 10^places rounded to an integer, a half away from zero, by exact integer arithmetic;
// nothing when it does not fit in 64 bits or the magnitude has no fraction bits.
std::optional<std::uint64_t> ScaledAndRounded(double magnitude, std::size_t places) {
  const Binary binary = Decompose(magnitude);
  if (places > kMostIntegerPlaces || binary.exponent > 0) {
    return std::nullopt;
  }
  // Below 2^117, so that a shift of 118 or more leaves less than a half.
  const WideInteger scaled = WideInteger(binary.significand) * PowerOfTen(places);
  const int shift = -binary.exponent;
  if (shift >= 118) {
    return 0;
  }
  WideInteger rounded = scaled >> shift;
  if (shift > 0) {
    const WideInteger half = WideInteger(1) << (shift - 1);
    rounded += (scaled - (rounded << shift)) >= half;
  }
  if (rounded > std::numeric_limits<std::uint64_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(rounded);
}

// The text of a count of units of 10^-places: zeros in front, so that every fraction place has a
// digit, then the count's own digits; the last places of them are the fraction.
std::string ScaledText(double value, std::string_view pattern, std::uint64_t scaled,
                       std::size_t places, std::string_view decimalSeparator) {
  std::array<char, kMostIntegerPlaces + std::numeric_limits<std::uint64_t>::digits10 + 1> digits;
  char* const start = std::fill_n(digits.data(), places, '0');
  const char* const end = std::to_chars(start, digits.data() + digits.size(), scaled).ptr;
  const std::string_view all(digits.data(), static_cast<std::size_t>(end - digits.data()));
  return DisplayText(value < 0, pattern, all.substr(0, all.size() - places),
                     all.substr(all.size() - places), decimalSeparator);
}

// The text from digits rounded by std::to_chars, with or without a point.
std::string Displayed(double value, std::string_view pattern, std::string_view digits,
                      std::string_view decimalSeparator) {
  const std::size_t point = std::min(digits.find('.'), digits.size());
  const std::string_view fraction = point < digits.size() ? digits.substr(point + 1) : "";
  return DisplayText(value < 0, pattern, digits.substr(0, point), fraction, decimalSeparator);
}

}  // namespace

// Exact integer arithmetic rounds the values the displays see. For the rest std::to_chars rounds
// to nearest exactly, a tie to even: only a tie, found from the value's bits, needs rounding of
// its own.
std::string FormatPattern(double value, std::string_view pattern,
                          std::string_view decimalSeparator) {
  if (!std::isfinite(value)) {
    return {};
  }
  const std::size_t places = std::min(FractionPlaces(pattern), kMostFractionDigits);
  const double magnitude = std::fabs(value);
  if (const std::optional<std::uint64_t> scaled = ScaledAndRounded(magnitude, places)) {
    return ScaledText(value, pattern, *scaled, places, decimalSeparator);
  }
  const bool tie = IsTie(magnitude, places);
  std::array<char, kSmallBufferSize> small;
  std::string large;
  std::span<char> buffer(small);
  const std::size_t needed = kCarryRoom + kMostIntegerDigits + 1 + places + 1;
  if (needed > buffer.size()) {
    large.resize(needed);
    buffer = large;
  }
  char* const first = buffer.data() + kCarryRoom;
  char* const last = ToChars(first, buffer.data() + buffer.size(), magnitude,
                             std::chars_format::fixed, static_cast<int>(places + tie))
                         .ptr;
  const std::string_view digits =
      tie ? RoundTieAway(first, last)
          : std::string_view(first, static_cast<std::size_t>(last - first));
  return Displayed(value, pattern, digits, decimalSeparator);
}

}  // namespace kalvestro
