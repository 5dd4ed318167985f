// FROM:TO:STEP worked out exactly in decimal, so that every point is the decimal a user means.

#include "text/value_range.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>

#include "text/char_conversion.h"
#include "text/decimal_scan.h"
#include "text/short_decimal.h"
#include "text/wide_integer.h"

namespace kalvestro {

namespace {

using Integer = WideInteger;

// Exactly mantissa * 10^exponent.
struct Decimal {
  Integer mantissa;
  int exponent;
};

constexpr Integer PowerOfTen(int n) {
  Integer power = 1;
  for (int i = 0; i < n; ++i) {
    power *= 10;
  }
  return power;
}

constexpr Integer kDigitLimit = PowerOfTen(kRangeDigits);

// One digit more than the arithmetic holds: the trailing zeros, which go, are counted among them.
constexpr int kMostReadDigits = kRangeDigits + 1;

// The syntax ReadStrictNumber takes, digit for digit; empty, with the fault, when it needs too many
// digits or its exponent is beyond any a double's digits reach. Zero is zero whatever its exponent.
std::optional<Decimal> ExactDecimal(std::string_view text, RangeFault& fault) {
  fault = RangeFault::TooManyDigits;
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const std::optional<ScannedDecimal<Integer>> scanned =
      ScanDecimal<Integer>(text, kMostReadDigits);
  if (!scanned) {
    return std::nullopt;
  }
  Integer mantissa = scanned->significand;
  if (mantissa == 0) {
    return Decimal{0, 0};
  }
  if (scanned->writtenExponent > kLargestRangeExponent ||
      scanned->writtenExponent < -kLargestRangeExponent) {
    fault = RangeFault::ExponentTooLarge;
    return std::nullopt;
  }
  std::int64_t exponent = scanned->Exponent();
  while (mantissa % 10 == 0) {
    mantissa /= 10;
    ++exponent;
  }
  return Decimal{negative ? -mantissa : mantissa, static_cast<int>(exponent)};
}

// value's mantissa at a lower exponent, or empty when it would need too many digits.
std::optional<Integer> Scaled(const Decimal& value, int exponent) {
  Integer mantissa = value.mantissa;
  for (int e = value.exponent; e > exponent && mantissa != 0; --e) {
    if (mantissa >= kDigitLimit || mantissa <= -kDigitLimit) {
      return std::nullopt;
    }
    mantissa *= 10;
  }
  if (mantissa >= kDigitLimit || mantissa <= -kDigitLimit) {
    return std::nullopt;
  }
  return mantissa;
}

// The double nearest mantissa * 10^exponent, read from its decimal text. A zero is +0.
double NearestDouble(Integer mantissa, int exponent) {
  const Integer magnitude = mantissa < 0 ? -mantissa : mantissa;
  if (magnitude <= std::numeric_limits<std::uint64_t>::max()) {
    if (const std::optional<double> exact =
            ShortDecimalValue(static_cast<std::uint64_t>(magnitude), exponent)) {
      return mantissa < 0 ? -*exact : *exact;
    }
  }
  std::array<char, 40> reversed;  // the digits, last first
  std::size_t count = 0;
  for (Integer m = mantissa < 0 ? -mantissa : mantissa; m != 0; m /= 10) {
    reversed[count++] = static_cast<char>('0' + static_cast<int>(m % 10));
  }
  if (count == 0) {
    return 0;
  }
  std::array<char, 64> text;  // a sign, the digits, 'e' and the exponent
  char* end = text.data();
  if (mantissa < 0) {
    *end++ = '-';
  }
  while (count > 0) {
    *end++ = reversed[--count];
  }
  *end++ = 'e';
  end = std::to_chars(end, text.data() + text.size(), exponent).ptr;
  double value = 0;
  FromChars(text.data(), end, value);
  return value;
}

}  // namespace

ValueRange ExpandRange(std::string_view fromText, std::string_view toText,
                       std::string_view stepText, std::size_t maxPoints) {
  RangeFault fault = RangeFault::None;
  const std::optional<Decimal> from = ExactDecimal(fromText, fault);
  if (!from) {
    return {fault, {}};
  }
  const std::optional<Decimal> to = ExactDecimal(toText, fault);
  if (!to) {
    return {fault, {}};
  }
  const std::optional<Decimal> step = ExactDecimal(stepText, fault);
  if (!step) {
    return {fault, {}};
  }
  if (step->mantissa <= 0) {
    return {RangeFault::StepNotPositive, {}};
  }
  const int exponent = std::min({from->exponent, to->exponent, step->exponent});
  const std::optional<Integer> f = Scaled(*from, exponent);
  const std::optional<Integer> t = Scaled(*to, exponent);
  const std::optional<Integer> s = Scaled(*step, exponent);
  if (!f || !t || !s) {
    return {RangeFault::TooManyDigits, {}};
  }
  if (*t < *f) {
    return {RangeFault::ToBelowFrom, {}};
  }
  // Both below 10^36 in size, so the difference and every point up to TO fit.
  const Integer steps = (*t - *f) / *s;
  if (steps >= static_cast<Integer>(maxPoints)) {
    return {RangeFault::TooManyPoints, {}};
  }
  const auto last = static_cast<std::size_t>(steps);
  ValueRange range{RangeFault::None, {}};
  range.points.reserve(last + 1);
  for (std::size_t k = 0; k <= last; ++k) {
    range.points.push_back(NearestDouble(*f + k * *s, exponent));
  }
  return range;
}

}  // namespace kalvestro
