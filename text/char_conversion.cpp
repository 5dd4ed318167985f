#include "text/char_conversion.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

namespace kalvestro::fallback_chars {
namespace {

// Enough significant digits to tell every double from its neighbours.
constexpr int kMostSignificant = 17;
// Every decimal of this many significant digits reads back as a double of its own.
constexpr int kUniqueDigits = 15;
constexpr std::size_t kNumberRoom = 32;

// value = digits[0].digits[1...] x 10^exponent, the first digit not 0.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

std::string ScientificText(const Decimal& decimal) {
  std::string text(1, decimal.digits.front());
  if (decimal.digits.size() > 1) {
    text += '.';
    text.append(decimal.digits, 1);
  }
  char exponent[kNumberRoom];
  std::snprintf(exponent, sizeof exponent, "e%c%02d", decimal.exponent < 0 ? '-' : '+',
                std::abs(decimal.exponent));
  return text + exponent;
}

std::string PrintfText(const char* pattern, int precision, double value) {
  const int size = std::snprintf(nullptr, 0, pattern, precision, value);
  std::string text(static_cast<std::size_t>(size) + 1, '\0');
  std::snprintf(text.data(), text.size(), pattern, precision, value);
  text.pop_back();
  return text;
}

// An integer is written with all of its exact digits, as long as the shortest digits and zeros.
std::string FixedText(const Decimal& decimal, double magnitude) {
  const int count = static_cast<int>(decimal.digits.size());
  if (decimal.exponent >= count - 1) {
    return PrintfText("%.*f", 0, magnitude);
  }
  if (decimal.exponent >= 0) {
    std::string text = decimal.digits;
    text.insert(decimal.exponent + 1, 1, '.');
    return text;
  }
  return "0." + std::string(-decimal.exponent - 1, '0') + decimal.digits;
}

bool ReadsBack(const Decimal& decimal, double magnitude) {
  return std::strtod(ScientificText(decimal).c_str(), nullptr) == magnitude;
}

// The decimal of count significant digits nearest to magnitude, as printf rounds it.
Decimal Nearest(double magnitude, int count) {
  char text[kNumberRoom];
  std::snprintf(text, sizeof text, "%.*e", count - 1, magnitude);
  Decimal decimal;
  const char* c = text;
  for (; *c != 'e'; ++c) {
    if (*c != '.') {
      decimal.digits += *c;
    }
  }
  decimal.exponent = std::atoi(c + 1);
  return decimal;
}

// One unit more or less in the last digit; false where that changes the number of digits.
bool Step(Decimal& decimal, bool up) {
  std::string& digits = decimal.digits;
  for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
    const char wrap = up ? '9' : '0';
    if (*digit != wrap) {
      *digit = static_cast<char>(*digit + (up ? 1 : -1));
      return digits.front() != '0';
    }
    *digit = up ? '0' : '9';
  }
  return false;
}

void DropTrailingZeros(Decimal& decimal) {
  decimal.digits.erase(decimal.digits.find_last_not_of('0') + 1);
}

// Where a power of two makes the interval that reads back lopsided, the nearest decimal of some
// length can miss it while its neighbour is inside.
// Among normal numbers, decimals of at most 15 digits stand further apart than a double's
// neighbours: when one reads back, it is the nearest of 15 digits with its zeros dropped, found
// with one conversion each way instead of one per length. Subnormals have fewer bits.
Decimal Shortest(double magnitude) {
  const bool normal = magnitude >= std::numeric_limits<double>::min();
  Decimal fifteen = Nearest(magnitude, kUniqueDigits);
  if (normal && ReadsBack(fifteen, magnitude)) {
    DropTrailingZeros(fifteen);
    return fifteen;
  }
  for (int count = normal ? kUniqueDigits + 1 : 1; count < kMostSignificant; ++count) {
    Decimal nearest = Nearest(magnitude, count);
    if (ReadsBack(nearest, magnitude)) {
      DropTrailingZeros(nearest);
      return nearest;
    }
    for (const bool up : {true, false}) {
      Decimal neighbour = nearest;
      if (Step(neighbour, up) && ReadsBack(neighbour, magnitude)) {
        DropTrailingZeros(neighbour);
        return neighbour;
      }
    }
  }
  Decimal full = Nearest(magnitude, kMostSignificant);
  DropTrailingZeros(full);
  return full;
}

std::to_chars_result Put(char* first, char* last, std::string_view text) {
  if (text.size() > static_cast<std::size_t>(last - first)) {
    return {last, std::errc::value_too_large};
  }
  return {std::copy(text.begin(), text.end(), first), std::errc()};
}

std::string ShortestText(double value) {
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isnan(value)) {
    return sign + "nan";
  }
  if (std::isinf(value)) {
    return sign + "inf";
  }
  if (value == 0) {
    return sign + "0";
  }
  const double magnitude = std::fabs(value);
  const Decimal decimal = Shortest(magnitude);
  const std::string fixed = FixedText(decimal, magnitude);
  const std::string scientific = ScientificText(decimal);
  return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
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
std::string NumberText(Scanner& scanner, std::chars_format format) {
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
  return Put(first, last, ShortestText(value));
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
  const std::string text = NumberText(scanner, format);
  if (text.empty()) {
    return {first, std::errc::invalid_argument};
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
