#include "text/char_conversion.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "text/short_decimal.h"
#include "text/shortest_digits.h"
#include "text/wide_integer.h"

namespace kalvestro::fallback_chars {
namespace {

// The longest shortest text, -2.2250738585072014e-308, takes 24.
constexpr std::size_t kNumberRoom = 32;

std::string PrintfText(const char* pattern, int precision, double value) {
  const int size = std::snprintf(nullptr, 0, pattern, precision, value);
  std::string text(static_cast<std::size_t>(size) + 1, '\0');
  std::snprintf(text.data(), text.size(), pattern, precision, value);
  text.pop_back();
  return text;
}

std::to_chars_result Put(char* first, char* last, std::string_view text) {
  if (text.size() > static_cast<std::size_t>(last - first)) {
    return {last, std::errc::value_too_large};
  }
  return {std::copy(text.begin(), text.end(), first), std::errc()};
}

constexpr std::string_view kDigitPairs =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";
constexpr int kChunkDigits = 8;
constexpr std::uint32_t kChunk = 100000000;

constexpr std::array<std::uint64_t, 20> kPowersOfTen = [] {
  std::array<std::uint64_t, 20> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& p : powers) {
    p = power;
    power *= 10;
  }
  return powers;
}();

int DigitCount(std::uint64_t n) {
  int count = 1;
  while (count < static_cast<int>(kPowersOfTen.size()) &&
         n >= kPowersOfTen[static_cast<std::size_t>(count)]) {
    ++count;
  }
  return count;
}

// n's last count digits (at most 8), zeros in front where it has fewer, ending at end.
void WriteChunk(std::uint32_t n, char* end, int count) {
  for (; count >= 2; count -= 2) {
    const std::size_t pair = 2 * static_cast<std::size_t>(n % 100);
    n /= 100;
    *--end = kDigitPairs[pair + 1];
    *--end = kDigitPairs[pair];
  }
  if (count == 1) {
    *--end = static_cast<char>('0' + n % 10);
  }
}

// n's last count digits, ending at end; eight at a time in 32 bits, cheaper than 64 in
// WebAssembly.
void WriteDigits(std::uint64_t n, char* end, int count) {
  for (; count > kChunkDigits; count -= kChunkDigits) {
    WriteChunk(static_cast<std::uint32_t>(n % kChunk), end, kChunkDigits);
    n /= kChunk;
    end -= kChunkDigits;
  }
  WriteChunk(static_cast<std::uint32_t>(n), end, count);
}

// d.ddde+XX, at least two digits of exponent.
char* WriteScientific(char* out, DecimalDigits decimal, int count) {
  WriteDigits(decimal.significand, out + 1 + count, count);
  out[0] = out[1];
  out = count > 1 ? out + 1 + count : out + 1;
  if (count > 1) {
    out[-count] = '.';
  }
  int exponent = decimal.exponent + count - 1;
  *out++ = 'e';
  *out++ = exponent < 0 ? '-' : '+';
  exponent = exponent < 0 ? -exponent : exponent;
  const int exponentDigits = exponent >= 100 ? 3 : 2;
  WriteDigits(static_cast<std::uint64_t>(exponent), out + exponentDigits, exponentDigits);
  return out + exponentDigits;
}

int ScientificLength(DecimalDigits decimal, int count) {
  const int exponent = decimal.exponent + count - 1;
  return count + (count > 1 ? 1 : 0) + (exponent <= -100 || exponent >= 100 ? 5 : 4);
}

// An integer's exact digits: the double is one wherever its shortest digits are.
char* WriteInteger(char* out, double magnitude, int length) {
  char* const end = out + length;
  // Every integer of this many digits fits 64 bits; a wider conversion costs a call in
  // WebAssembly, so only the longer ones take it.
  constexpr int kLowDigits = std::numeric_limits<std::uint64_t>::digits10;
  if (length <= kLowDigits) {
    WriteDigits(static_cast<std::uint64_t>(magnitude), end, length);
    return end;
  }
  // Both halves exact: the high one a power-of-two scaling truncated, the low one a difference
  // of multiples of the double's last place, below 2^64.
  const auto high = static_cast<std::uint64_t>(magnitude * 0x1p-64);
  const auto low = static_cast<std::uint64_t>(magnitude - static_cast<double>(high) * 0x1p64);
  const WideInteger integer = WideInteger::FromHalves(high, low);
  const std::uint64_t split = kPowersOfTen[kLowDigits];
  WriteDigits(static_cast<std::uint64_t>(integer % split), end, kLowDigits);
  WriteDigits(static_cast<std::uint64_t>(integer / split), end - kLowDigits, length - kLowDigits);
  return end;
}

// Digits before the point, or "0." and zeros and the digits.
char* WriteFixedFraction(char* out, DecimalDigits decimal, int count) {
  const int whole = count + decimal.exponent;
  if (whole > 0) {
    WriteDigits(decimal.significand, out + count + 1, count);
    std::copy(out + 1, out + 1 + whole, out);
    out[whole] = '.';
    return out + count + 1;
  }
  *out++ = '0';
  *out++ = '.';
  out = std::fill_n(out, -whole, '0');
  WriteDigits(decimal.significand, out + count, count);
  return out + count;
}

int FixedLength(DecimalDigits decimal, int count) {
  const int whole = count + decimal.exponent;
  if (decimal.exponent >= 0) {
    return whole;
  }
  return whole > 0 ? count + 1 : count + 2 - whole;
}

// The shortest digits, fixed or scientific, whichever is shorter, fixed where they are as long.
char* WriteShortest(char* out, double magnitude) {
  const DecimalDigits decimal = ShortestDigits(magnitude);
  const int count = DigitCount(decimal.significand);
  const int fixed = FixedLength(decimal, count);
  if (fixed > ScientificLength(decimal, count)) {
    return WriteScientific(out, decimal, count);
  }
  if (decimal.exponent >= 0) {
    return WriteInteger(out, magnitude, fixed);
  }
  return WriteFixedFraction(out, decimal, count);
}

// At least kNumberRoom characters from out on.
char* WriteShortestText(char* out, double value) {
  if (std::signbit(value)) {
    *out++ = '-';
  }
  if (std::isnan(value)) {
    return std::copy_n("nan", 3, out);
  }
  if (std::isinf(value)) {
    return std::copy_n("inf", 3, out);
  }
  if (value == 0) {
    *out++ = '0';
    return out;
  }
  return WriteShortest(out, std::fabs(value));
}

// Straight into a buffer with room for any, through a copy into one without.
std::to_chars_result ShortestText(char* first, char* last, double value) {
  if (last - first >= static_cast<std::ptrdiff_t>(kNumberRoom)) {
    return {WriteShortestText(first, value), std::errc()};
  }
  std::array<char, kNumberRoom> text;
  const char* const end = WriteShortestText(text.data(), value);
  return Put(first, last,
             std::string_view(text.data(), static_cast<std::size_t>(end - text.data())));
}

const char* PrintfFormat(std::chars_format format) {
  switch (format) {
    case std::chars_format::fixed:
      return "%.*f";
    case std::chars_format::scientific:
      return "%.*e";
    default:
      return "%.*g";
  }
}

// A text that from_chars takes, as far as it goes, turned into one strtod reads the same way.
class Scanner {
 public:
  Scanner(const char* first, const char* last) : at_(first), last_(last) {}

  const char* at() const { return at_; }

  bool Take(char c) {
    if (at_ != last_ && *at_ == c) {
      ++at_;
      return true;
    }
    return false;
  }

  bool TakeWord(std::string_view word) {
    const auto size = static_cast<std::size_t>(last_ - at_);
    if (size < word.size()) {
      return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
      if ((at_[i] | 0x20) != word[i]) {
        return false;
      }
    }
    at_ += word.size();
    return true;
  }

  // Digits of the base, copied into out; how many there were.
  std::size_t TakeDigits(bool hex, std::string& out) {
    const char* start = at_;
    while (at_ != last_ && IsDigit(*at_, hex)) {
      out += *at_++;
    }
    return static_cast<std::size_t>(at_ - start);
  }

  // An exponent: the marker, a sign and at least one digit; nothing is taken without the digit.
  bool TakeExponent(char marker, std::string& out) {
    const char* start = at_;
    if (at_ == last_ || (*at_ | 0x20) != marker) {
      return false;
    }
    ++at_;
    std::string exponent(1, marker);
    if (at_ != last_ && (*at_ == '+' || *at_ == '-')) {
      exponent += *at_++;
    }
    if (TakeDigits(false, exponent) == 0) {
      at_ = start;
      return false;
    }
    out += exponent;
    return true;
  }

  // After "nan": an optional parenthesised run of letters, digits and underscores.
  void TakeNanPayload() {
    const char* start = at_;
    if (!Take('(')) {
      return;
    }
    while (at_ != last_ && (std::isalnum(static_cast<unsigned char>(*at_)) || *at_ == '_')) {
      ++at_;
    }
    if (!Take(')')) {
      at_ = start;
    }
  }

 private:
  static bool IsDigit(char c, bool hex) {
    return hex ? std::isxdigit(static_cast<unsigned char>(c)) != 0 : c >= '0' && c <= '9';
  }

  const char* at_;
  const char* last_;
};

bool SpecialValue(Scanner& scanner, bool negative, double& value) {
  if (scanner.TakeWord("inf")) {
    scanner.TakeWord("inity");
    value = negative ? -HUGE_VAL : HUGE_VAL;
    return true;
  }
  if (scanner.TakeWord("nan")) {
    scanner.TakeNanPayload();
    value = negative ? -NAN : NAN;
    return true;
  }
  return false;
}

// The number's text for strtod, empty where from_chars finds no number.
std::string StrtodText(Scanner& scanner, std::chars_format format) {
  const bool hex = format == std::chars_format::hex;
  std::string text = hex ? "0x" : "";
  std::size_t digits = scanner.TakeDigits(hex, text);
  if (scanner.Take('.')) {
    text += '.';
    digits += scanner.TakeDigits(hex, text);
  }
  if (digits == 0) {
    return {};
  }
  // fixed reads no exponent: the number ends before it.
  const bool withExponent =
      format != std::chars_format::fixed && scanner.TakeExponent(hex ? 'p' : 'e', text);
  if (format == std::chars_format::scientific && !withExponent) {
    return {};
  }
  return text;
}

}  // namespace

std::to_chars_result ToChars(char* first, char* last, double value) {
  return ShortestText(first, last, value);
}

std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format,
                             int precision) {
  return Put(first, last, PrintfText(PrintfFormat(format), precision, value));
}

std::from_chars_result FromChars(const char* first, const char* last, double& value,
                                 std::chars_format format) {
  Scanner scanner(first, last);
  const bool negative = scanner.Take('-');
  if (SpecialValue(scanner, negative, value)) {
    return {scanner.at(), std::errc()};
  }
  const std::string text = StrtodText(scanner, format);
  if (text.empty()) {
    return {first, std::errc::invalid_argument};
  }
  if (format != std::chars_format::hex) {
    if (const std::optional<double> exact = ShortDecimalValue(text)) {
      value = negative ? -*exact : *exact;
      return {scanner.at(), std::errc()};
    }
  }
  errno = 0;
  const double magnitude = std::strtod(text.c_str(), nullptr);
  const bool lost = std::isinf(magnitude) || (magnitude == 0 && errno == ERANGE);
  if (lost) {
    return {scanner.at(), std::errc::result_out_of_range};
  }
  value = negative ? -magnitude : magnitude;
  return {scanner.at(), std::errc()};
}

}  // namespace kalvestro::fallback_chars
