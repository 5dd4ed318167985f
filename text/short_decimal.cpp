/*
 * Turns a short decimal into its double with integer arithmetic and at most one floating-point
 * multiplication or division. The text overload gathers the digits into a 64-bit significand, and
 * the point and the written exponent into one power of ten. It then hands both to the numeric
 * overload, which decides whether they are small enough for that single step.
 */
#include "text/short_decimal.h"

#include <array>
#include <cstdint>

namespace kalvestro {
namespace {

constexpr std::uint64_t kLargestExact = std::uint64_t{1} << 53;
constexpr int kMostDigits = 19;  // any more might not fit 64 bits
constexpr int kLargestExactPower = 22;
// Beyond any exponent that could come back within kLargestExactPower.
constexpr int kExponentCap = 100000;

// 10^22 is the last exact power: 5^22 is below 2^53, 5^23 is not.
constexpr std::array<double, kLargestExactPower + 1> kExactPowers = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The written exponent, held at kExponentCap in size.
int ExponentOf(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    text.remove_prefix(1);
  }
  int exponent = 0;
  for (const char c : text) {
    // Growth stops once the cap is reached, so the value stays below 1000000 and cannot overflow.
    exponent = exponent < kExponentCap ? exponent * 10 + (c - '0') : exponent;
  }
  return negative ? -exponent : exponent;
}

}  // namespace

std::optional<double> ShortDecimalValue(std::string_view text) {
  std::uint64_t significand = 0;
  int digits = 0;
  int exponent = 0;
  bool fraction = false;
  std::size_t i = 0;
  for (; i < text.size() && (IsDigit(text[i]) || text[i] == '.'); ++i) {
    if (text[i] == '.') {
      fraction = true;
      continue;
    }
    // Counts the zeros skipped below too: "0.05" gives significand 5 and exponent -2.
    exponent -= fraction ? 1 : 0;
    // Leading zeros are no significant digits.
    if (significand == 0 && text[i] == '0') {
      continue;
    }
    if (++digits > kMostDigits) {
      return std::nullopt;
    }
    significand = significand * 10 + static_cast<std::uint64_t>(text[i] - '0');
  }
  if (i < text.size()) {
    // text[i] is taken to be the exponent's letter: "1.5e3" gives significand 15 and exponent -1 +
    // 3 = 2.
    exponent += ExponentOf(text.substr(i + 1));
  }
  return ShortDecimalValue(significand, exponent);
}

std::optional<double> ShortDecimalValue(std::uint64_t significand, int exponent) {
  if (significand > kLargestExact) {
    return std::nullopt;
  }
  const auto exact = static_cast<double>(significand);
  if (significand == 0 || exponent == 0) {
    return exact;
  }
  if (exponent > 0 && exponent <= kLargestExactPower) {
    return exact * kExactPowers[static_cast<std::size_t>(exponent)];
  }
  if (exponent < 0 && exponent >= -kLargestExactPower) {
    // Divides because 10^-n is not exactly a double, and multiplying by it would round twice.
    return exact / kExactPowers[static_cast<std::size_t>(-exponent)];
  }
  return std::nullopt;
}

}  // namespace kalvestro
