#include "text/read_number.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "text/char_conversion.h"

namespace kalvestro {
namespace {

constexpr int kEnd = -1;
// Decimal magnitudes beyond these are out of a double's range whatever the digits: the largest
// double is below 1e309 and the smallest subnormal above 1e-325.
constexpr std::int64_t kOverflowMagnitude = 310;
constexpr std::int64_t kUnderflowMagnitude = -330;
// Exponents saturate here; any larger one is already far beyond a double's range.
constexpr std::int64_t kExponentCap = 1'000'000'000'000'000;
// 1024 bits: more significant hex digits than this overflow a double.
constexpr std::size_t kMaxHexDigits = 256;

// Reads a text one character at a time, passing over the characters that are ignored anywhere.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) { SkipIgnored(); }

  int Peek() const { return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_]) : kEnd; }

  void Advance() {
    ++pos_;
    SkipIgnored();
  }

  bool Take(char c) {
    if (Peek() != static_cast<unsigned char>(c)) {
      return false;
    }
    Advance();
    return true;
  }

  bool TakeEither(char lower) { return Take(lower) || Take(static_cast<char>(lower - 'a' + 'A')); }

 private:
  void SkipIgnored() {
    while (pos_ < text_.size() &&
           (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n')) {
      ++pos_;
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

bool IsDecimalDigit(int c) {
  return c >= '0' && c <= '9';
}

// Appends the run of characters accepted by isDigit.
template <typename IsDigit>
void TakeDigits(Cursor& cursor, std::string& digits, IsDigit isDigit) {
  while (isDigit(cursor.Peek())) {
    digits.push_back(static_cast<char>(cursor.Peek()));
    cursor.Advance();
  }
}

double Infinity(bool negative) {
  const double inf = std::numeric_limits<double>::infinity();
  return negative ? -inf : inf;
}

// An optional '+' or '-'; true for '-'.
bool TakeSign(Cursor& cursor) {
  if (cursor.Take('-')) {
    return true;
  }
  cursor.Take('+');
  return false;
}

// The exponent after E or D, saturated; 0 when no digit follows.
std::int64_t TakeExponent(Cursor& cursor) {
  if (!cursor.TakeEither('e') && !cursor.TakeEither('d')) {
    return 0;
  }
  const bool negative = TakeSign(cursor);
  std::int64_t exponent = 0;
  while (IsDecimalDigit(cursor.Peek())) {
    exponent = std::min(kExponentCap, exponent * 10 + (cursor.Peek() - '0'));
    cursor.Advance();
  }
  return negative ? -exponent : exponent;
}

// Converts 0.<significant> x 10^magnitude, with correct rounding, where significant opens with a
// non-zero digit.
double ConvertDecimal(const std::string& significant, std::int64_t magnitude, bool negative) {
  if (magnitude > kOverflowMagnitude) {
    return Infinity(negative);
  }
  if (magnitude < kUnderflowMagnitude) {
    return 0.0;
  }
  const std::string scientific = "0." + significant + "e" + std::to_string(magnitude);
  double value = 0.0;
  const auto [end, error] = FromChars(scientific.data(), scientific.data() + scientific.size(),
                                      value, std::chars_format::scientific);
  if (error == std::errc::result_out_of_range) {
    return magnitude > 0 ? Infinity(negative) : 0.0;
  }
  return negative ? -value : value;
}

double ReadDecimal(Cursor& cursor) {
  const bool negative = TakeSign(cursor);
  std::string digits;
  TakeDigits(cursor, digits, IsDecimalDigit);
  const auto integerDigits = static_cast<std::int64_t>(digits.size());
  if (cursor.Take('.')) {
    TakeDigits(cursor, digits, IsDecimalDigit);
  }
  if (digits.empty()) {
    return 0.0;
  }
  const std::int64_t exponent = TakeExponent(cursor);
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) {
    return 0.0;
  }
  const std::int64_t magnitude = integerDigits - static_cast<std::int64_t>(first) + exponent;
  return ConvertDecimal(digits.substr(first), magnitude, negative);
}

bool IsHexDigit(int c) {
  return IsDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsOctalDigit(int c) {
  return c >= '0' && c <= '7';
}

// Rewrites octal digits as hex digits of the same value, three bits a digit to four.
std::string OctalToHex(const std::string& octal) {
  std::string bits((4 - octal.size() * 3 % 4) % 4, 0);
  for (const char digit : octal) {
    const int value = digit - '0';
    bits.push_back(static_cast<char>((value >> 2) & 1));
    bits.push_back(static_cast<char>((value >> 1) & 1));
    bits.push_back(static_cast<char>(value & 1));
  }
  std::string hex;
  for (std::size_t i = 0; i < bits.size(); i += 4) {
    const int nibble = bits[i] << 3 | bits[i + 1] << 2 | bits[i + 2] << 1 | bits[i + 3];
    hex.push_back("0123456789abcdef"[nibble]);
  }
  return hex;
}

double ConvertHex(const std::string& hex) {
  const std::size_t first = hex.find_first_not_of('0');
  if (first == std::string::npos) {
    return 0.0;
  }
  if (hex.size() - first > kMaxHexDigits) {
    return Infinity(false);
  }
  double value = 0.0;
  const auto [end, error] =
      FromChars(hex.data() + first, hex.data() + hex.size(), value, std::chars_format::hex);
  return error == std::errc::result_out_of_range ? Infinity(false) : value;
}

// After '&': an H or O and the digits of that base, read as a non-negative integer.
double ReadBasedInteger(Cursor& cursor) {
  std::string digits;
  if (cursor.TakeEither('h')) {
    TakeDigits(cursor, digits, IsHexDigit);
    return ConvertHex(digits);
  }
  if (cursor.TakeEither('o')) {
    TakeDigits(cursor, digits, IsOctalDigit);
    return ConvertHex(OctalToHex(digits));
  }
  return 0.0;
}

}  // namespace

double ReadNumber(std::string_view text) {
  Cursor cursor(text);
  if (cursor.Take('&')) {
    return ReadBasedInteger(cursor);
  }
  return ReadDecimal(cursor);
}

}  // namespace kalvestro
