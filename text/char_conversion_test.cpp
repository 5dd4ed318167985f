// The fallback conversions, used where the standard library lacks them, held against the standard
// calls of this one: the same characters, the same bits, the same stops and errors.
#include "text/char_conversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "arith/bit_cast.h"

namespace kalvestro {
namespace {

#if !defined(__cpp_lib_to_chars) || __cpp_lib_to_chars < 201611L
#error "these tests compare the fallback with the standard library's own conversions"
#endif

constexpr int kRandomValues = 200000;
constexpr int kRandomTexts = 200000;
constexpr std::uint64_t kRandomBitPatterns = 20000000;
constexpr std::size_t kRoom = 1600;
using Limits = std::numeric_limits<double>;

std::string Standard(double value) {
  std::array<char, kRoom> buffer;
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
}

std::string Fallback(double value) {
  std::array<char, kRoom> buffer;
  const auto result = fallback_chars::ToChars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
}

std::string Standard(double value, std::chars_format format, int precision) {
  std::array<char, kRoom> buffer;
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format, precision);
  return std::string(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
}

std::string Fallback(double value, std::chars_format format, int precision) {
  std::array<char, kRoom> buffer;
  const auto result = fallback_chars::ToChars(buffer.data(), buffer.data() + buffer.size(), value,
                                              format, precision);
  return std::string(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
}

// Values where the shortest text is hard to get right: the ends of the range, subnormals, exact
// powers of two (whose interval is lopsided), integers around 2^53, where fixed and scientific
// notation are as long as each other, and the program's own results.
std::vector<double> EdgeValues() {
  std::vector<double> values = {0.0,
                                -0.0,
                                Limits::infinity(),
                                -Limits::infinity(),
                                Limits::denorm_min(),
                                Limits::min(),
                                Limits::max(),
                                -Limits::max(),
                                Limits::epsilon(),
                                1e20,
                                1e21,
                                1e22,
                                1e23,
                                123456789012345680000.0,
                                9007199254740993.0,
                                9007199254740992.0,
                                1e-4,
                                1e-5,
                                0.1,
                                0.3,
                                1.290000000000001,
                                2.0000000000000004,
                                54.946507444068125,
                                100.00281811874936,
                                5e-324,
                                2.2250738585072009e-308,
                                1.7976931348623157e308};
  for (int exponent = -1074; exponent <= 1023; ++exponent) {
    values.push_back(std::ldexp(1.0, exponent));
    values.push_back(std::nextafter(std::ldexp(1.0, exponent), 0.0));
  }
  for (int exponent = -30; exponent <= 30; ++exponent) {
    values.push_back(std::pow(10.0, exponent));
    values.push_back(-3 * std::pow(10.0, exponent));
  }
  return values;
}

double RandomBits(std::mt19937_64& random) {
  double value;
  do {
    value = BitCast<double>(random());
  } while (std::isnan(value));
  return value;
}

// A short decimal, as people type them: a few digits and a power of ten.
double RandomDecimal(std::mt19937_64& random) {
  std::uniform_int_distribution<int> digits(0, 999999);
  std::uniform_int_distribution<int> exponent(-25, 25);
  return digits(random) * std::pow(10.0, exponent(random));
}

TEST(CharConversionFallbackTest, ShortestTextIsTheStandardOne) {
  for (const double value : EdgeValues()) {
    ASSERT_EQ(Fallback(value), Standard(value)) << "bits " << BitCast<std::uint64_t>(value);
  }
  std::mt19937_64 random(20261225);
  for (int i = 0; i < kRandomValues; ++i) {
    for (const double value : {RandomBits(random), RandomDecimal(random)}) {
      ASSERT_EQ(Fallback(value), Standard(value)) << "bits " << BitCast<std::uint64_t>(value);
    }
  }
}

// Where the shortest text is decided: each kind of double, the text of each compared with the
// standard's, character for character.
struct ValueClass {
  const char* name;
  std::vector<double> (*values)();
};

constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << 52;
constexpr std::uint64_t kExponentStep = kHiddenBit;  // one binade up, in the bits

double FromBits(std::uint64_t bits) {
  return BitCast<double>(bits);
}

double Read(const std::string& text) {
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// The smallest significands in full, the largest, and every binade's edges as a subnormal.
std::vector<double> Subnormals() {
  std::vector<double> values;
  for (std::uint64_t c = 1; c <= 100000; ++c) {
    values.push_back(FromBits(c));
    values.push_back(FromBits(kHiddenBit - c));
  }
  for (int bit = 0; bit < 52; ++bit) {
    for (const std::uint64_t c : {std::uint64_t{1} << bit, (std::uint64_t{1} << bit) - 1,
                                  (std::uint64_t{1} << bit) + 1, (std::uint64_t{3} << bit) / 2}) {
      values.push_back(FromBits(c));
    }
  }
  return values;
}

// Every power of two, where the next double down is half as far as the next up, with the doubles
// around it and a few small multiples.
std::vector<double> PowersOfTwo() {
  std::vector<double> values;
  for (std::uint64_t biased = 1; biased < 2047; ++biased) {
    const std::uint64_t power = biased * kExponentStep;
    for (std::uint64_t step = 0; step < 4; ++step) {
      values.push_back(FromBits(power + step));
      values.push_back(FromBits(power - step - 1));
    }
    for (const std::uint64_t multiple : {3, 5, 7, 9, 11, 13}) {
      values.push_back(std::ldexp(static_cast<double>(multiple), static_cast<int>(biased) - 1030));
    }
  }
  return values;
}

// The ends of the normal range and their neighbours.
std::vector<double> Extremes() {
  std::vector<double> values;
  for (std::uint64_t step = 0; step < 1000; ++step) {
    values.push_back(FromBits(kHiddenBit + step));
    values.push_back(FromBits(BitCast<std::uint64_t>(Limits::max()) - step));
  }
  return values;
}

// Integers: every one up to 200,000, around 2^53 where not every integer is a double, and up
// past 10^22, where fixed notation gives way to scientific and the exact digits stop being
// written.
std::vector<double> Integers() {
  std::vector<double> values;
  for (int n = 1; n <= 200000; ++n) {
    values.push_back(n);
  }
  std::mt19937_64 random(53);
  for (int bits = 17; bits <= 80; ++bits) {
    const double power = std::ldexp(1.0, bits);
    for (int step = -300; step <= 300; ++step) {
      values.push_back(power + step * std::ldexp(1.0, std::max(0, bits - 53)));
    }
    std::uniform_int_distribution<std::uint64_t> significand(kHiddenBit, 2 * kHiddenBit - 1);
    for (int i = 0; i < 1000; ++i) {
      values.push_back(std::ldexp(static_cast<double>(significand(random)), bits - 53));
    }
  }
  return values;
}

// Every power of ten a double reaches, as the nearest double, and the doubles around each.
std::vector<double> PowersOfTen() {
  std::vector<double> values;
  for (int k = -324; k <= 308; ++k) {
    const double power = Read("1e" + std::to_string(k));
    const std::uint64_t bits = BitCast<std::uint64_t>(power);
    for (std::uint64_t step = 0; step <= 3; ++step) {
      values.push_back(FromBits(bits + step));
      values.push_back(FromBits(bits - step));
    }
    values.push_back(Read("9.99999999999999e" + std::to_string(k - 1)));
    values.push_back(Read("1.00000000000001e" + std::to_string(k)));
    values.push_back(Read("9.5e" + std::to_string(k - 1)));
  }
  return values;
}

// Where fixed and scientific notation are about as long, for every number of digits: a decimal
// of n digits at every exponent from where "0.0000d" is as long as "de-05" to where the integer
// is as long as "d.ddde+XX".
std::vector<double> NotationBoundaries() {
  std::vector<double> values;
  std::mt19937_64 random(1017);
  for (int count = 1; count <= 17; ++count) {
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> leading(1, 9);
    for (int exponent = -8; exponent <= 26; ++exponent) {
      for (int i = 0; i < 50; ++i) {
        std::string text(1, static_cast<char>('0' + leading(random)));
        for (int d = 1; d < count; ++d) {
          text += static_cast<char>('0' + (d + 1 == count ? leading(random) : digit(random)));
        }
        values.push_back(Read(text + "e" + std::to_string(exponent - count + 1)));
      }
    }
  }
  return values;
}

// A binade's quarter points, where two decimals of the same length are equally near: the even
// last digit is written.
std::vector<double> Halfway() {
  std::vector<double> values;
  for (int bits = 48; bits <= 53; ++bits) {
    for (int step = 1; step < 400; ++step) {
      values.push_back(std::ldexp(1.0, bits) + step * 0.25);
      values.push_back(std::ldexp(1.0, bits) + step * 0.125);
    }
  }
  return values;
}

constexpr std::array kValueClasses = {ValueClass{"edge values", EdgeValues},
                                      ValueClass{"subnormals", Subnormals},
                                      ValueClass{"powers of two", PowersOfTwo},
                                      ValueClass{"extremes", Extremes},
                                      ValueClass{"integers", Integers},
                                      ValueClass{"powers of ten", PowersOfTen},
                                      ValueClass{"notation boundaries", NotationBoundaries},
                                      ValueClass{"halfway", Halfway}};

TEST(CharConversionFallbackTest, EveryKindOfDoubleIsWrittenAsTheStandardWritesIt) {
  for (const ValueClass& kind : kValueClasses) {
    SCOPED_TRACE(kind.name);
    for (const double magnitude : kind.values()) {
      for (const double value : {magnitude, -magnitude}) {
        ASSERT_EQ(Fallback(value), Standard(value)) << "bits " << BitCast<std::uint64_t>(value);
      }
    }
  }
}

// How many random bit patterns, KALVESTRO_RANDOM_DOUBLES for a longer run by hand.
std::uint64_t RandomDoubles() {
  const char* count = std::getenv("KALVESTRO_RANDOM_DOUBLES");
  return count != nullptr ? std::strtoull(count, nullptr, 10) : kRandomBitPatterns;
}

TEST(CharConversionFallbackTest, RandomBitPatternsAreWrittenAsTheStandardWritesThem) {
  std::mt19937_64 random(20261226);
  std::array<char, kRoom> standard;
  std::array<char, kRoom> fallback;
  char* const standardLast = standard.data() + standard.size();
  char* const fallbackLast = fallback.data() + fallback.size();
  const std::uint64_t count = RandomDoubles();
  for (std::uint64_t i = 0; i < count; ++i) {
    const double value = RandomBits(random);
    const char* const standardEnd = std::to_chars(standard.data(), standardLast, value).ptr;
    const char* const fallbackEnd =
        fallback_chars::ToChars(fallback.data(), fallbackLast, value).ptr;
    if (std::string_view(fallback.data(),
                         static_cast<std::size_t>(fallbackEnd - fallback.data())) !=
        std::string_view(standard.data(),
                         static_cast<std::size_t>(standardEnd - standard.data()))) {
      ASSERT_EQ(Fallback(value), Standard(value)) << "bits " << BitCast<std::uint64_t>(value);
    }
  }
}

TEST(CharConversionFallbackTest, NotANumberIsWrittenAsTheStandardWritesIt) {
  EXPECT_EQ(Fallback(Limits::quiet_NaN()), Standard(Limits::quiet_NaN()));
  EXPECT_EQ(Fallback(-Limits::quiet_NaN()), Standard(-Limits::quiet_NaN()));
  EXPECT_EQ(Fallback(Limits::quiet_NaN(), std::chars_format::fixed, 2),
            Standard(Limits::quiet_NaN(), std::chars_format::fixed, 2));
}

TEST(CharConversionFallbackTest, TextWithPrecisionIsTheStandardOne) {
  const std::array formats = {std::chars_format::fixed, std::chars_format::scientific,
                              std::chars_format::general};
  const std::array precisions = {0, 1, 2, 4, 6, 15, 17, 25, 1074};
  std::vector<double> values = EdgeValues();
  std::mt19937_64 random(42);
  for (int i = 0; i < kRandomValues / 20; ++i) {
    values.push_back(RandomBits(random));
    values.push_back(RandomDecimal(random));
  }
  for (const double value : values) {
    for (const std::chars_format format : formats) {
      for (const int precision : precisions) {
        ASSERT_EQ(Fallback(value, format, precision), Standard(value, format, precision))
            << "bits " << BitCast<std::uint64_t>(value) << " precision " << precision;
      }
    }
  }
}

TEST(CharConversionFallbackTest, TooSmallABufferIsRefusedAsTheStandardRefusesIt) {
  std::array<char, 4> buffer;
  char* const last = buffer.data() + buffer.size();
  for (const double value : {12345.0, 0.001, 1.5}) {
    const auto standard = std::to_chars(buffer.data(), last, value);
    const auto fallback = fallback_chars::ToChars(buffer.data(), last, value);
    EXPECT_EQ(fallback.ec, standard.ec);
    EXPECT_EQ(fallback.ptr, standard.ptr);
    const auto fixedStandard =
        std::to_chars(buffer.data(), last, value, std::chars_format::fixed, 3);
    const auto fixedFallback =
        fallback_chars::ToChars(buffer.data(), last, value, std::chars_format::fixed, 3);
    EXPECT_EQ(fixedFallback.ec, fixedStandard.ec);
    EXPECT_EQ(fixedFallback.ptr, fixedStandard.ptr);
  }
}

struct Reading {
  std::ptrdiff_t stop;
  std::errc error;
  std::uint64_t bits;

  bool operator==(const Reading&) const = default;
};

void PrintTo(const Reading& reading, std::ostream* out) {
  *out << "stop " << reading.stop << ", error " << static_cast<int>(reading.error) << ", bits "
       << reading.bits;
}

// A value the reading must leave alone when it fails.
constexpr double kUntouched = -123.25;

// The bits of a value read; a NaN's payload and sign are the C library's (libstdc++ drops the
// sign of a hex "-nan") and nothing the program shows.
std::uint64_t ReadBits(double value) {
  if (std::isnan(value)) {
    return BitCast<std::uint64_t>(Limits::quiet_NaN());
  }
  return BitCast<std::uint64_t>(value);
}

Reading StandardReading(std::string_view text, std::chars_format format) {
  double value = kUntouched;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value, format);
  return {result.ptr - text.data(), result.ec, ReadBits(value)};
}

Reading FallbackReading(std::string_view text, std::chars_format format) {
  double value = kUntouched;
  const auto result =
      fallback_chars::FromChars(text.data(), text.data() + text.size(), value, format);
  return {result.ptr - text.data(), result.ec, ReadBits(value)};
}

constexpr std::array kReadFormats = {std::chars_format::general, std::chars_format::scientific,
                                     std::chars_format::fixed, std::chars_format::hex};

TEST(CharConversionFallbackTest, ReadingTheseTextsIsTheStandardReading) {
  const std::vector<std::string> texts = {
      "",
      "-",
      "+1",
      "1",
      "-0",
      ".",
      ".5",
      "5.",
      "1e5",
      "1e",
      "1e+",
      "1E-3x",
      "0x1p3",
      "1p3",
      "a.bp-2",
      "inf",
      "-Infinity",
      "infinit",
      "nan",
      "NaN(abc_1)",
      "nan(",
      "1e400",
      "-1e400",
      "1e-400",
      "4.9e-324",
      "2.4703282292062327e-324",
      "2.4703282292062328e-324",
      "1.7976931348623158e308",
      "1.7976931348623159e308",
      "0e99999",
      " 1",
      "1 ",
      "12.5.3",
      "0.10000000000000000555111512312578270211815834045410156251",
      "9007199254740993",
      "1fffffffffffff.8p0"};
  for (const std::string& text : texts) {
    for (const std::chars_format format : kReadFormats) {
      EXPECT_EQ(FallbackReading(text, format), StandardReading(text, format))
          << '"' << text << "\" format " << static_cast<int>(format);
    }
  }
}

std::string RandomText(std::mt19937_64& random) {
  static constexpr std::string_view kAlphabet = "0123456789000.eE+-pPaAfFinINxX()_ ";
  std::uniform_int_distribution<std::size_t> length(0, 14);
  std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
  std::string text(length(random), ' ');
  for (char& c : text) {
    c = kAlphabet[pick(random)];
  }
  return text;
}

// Long significands near the ends of the range and halfway between neighbours.
std::string RandomLongNumber(std::mt19937_64& random) {
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> exponent(-345, 330);
  std::string text = "0.";
  for (int i = 0; i < 25; ++i) {
    text += static_cast<char>('0' + digit(random));
  }
  return text + "e" + std::to_string(exponent(random));
}

// libstdc++ 12 reads a hex exponent "p+-8" as "p-8"; the standard's pattern, strtod's, stops
// before the 'p'.
bool HasDoubleSignedHexExponent(std::string_view text, std::chars_format format) {
  return format == std::chars_format::hex &&
         (text.find("p+-") != std::string_view::npos || text.find("P+-") != std::string_view::npos);
}

TEST(CharConversionFallbackTest, ReadingRandomTextsIsTheStandardReading) {
  std::mt19937_64 random(7);
  for (int i = 0; i < kRandomTexts; ++i) {
    for (const std::string& text : {RandomText(random), RandomLongNumber(random)}) {
      for (const std::chars_format format : kReadFormats) {
        if (HasDoubleSignedHexExponent(text, format)) {
          continue;
        }
        ASSERT_EQ(FallbackReading(text, format), StandardReading(text, format))
            << '"' << text << "\" format " << static_cast<int>(format);
      }
    }
  }
}

// A decimal of up to 20 digits, around 2^53 and 10^±22 where one rounding stops sufficing,
// with its point anywhere and leading zeros.
std::string RandomShortDecimal(std::mt19937_64& random) {
  std::uniform_int_distribution<int> count(1, 20);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> exponent(-26, 26);
  std::uniform_int_distribution<int> zeros(0, 4);
  std::string digits;
  if (random() % 4 == 0) {
    std::uniform_int_distribution<std::uint64_t> near(kHiddenBit * 2 - 1000, kHiddenBit * 2 + 1000);
    digits = std::to_string(near(random));
  } else {
    digits.resize(static_cast<std::size_t>(count(random)));
    for (char& c : digits) {
      c = static_cast<char>('0' + digit(random));
    }
  }
  const std::size_t point = random() % (digits.size() + 1);
  std::string text = std::string(static_cast<std::size_t>(zeros(random)), '0') +
                     digits.substr(0, point) + "." + digits.substr(point);
  return random() % 3 == 0 ? text : text + "e" + std::to_string(exponent(random));
}

TEST(CharConversionFallbackTest, ReadingShortDecimalsIsTheStandardReading) {
  std::mt19937_64 random(22);
  for (int i = 0; i < kRandomTexts; ++i) {
    const std::string text = RandomShortDecimal(random);
    for (const std::chars_format format : kReadFormats) {
      ASSERT_EQ(FallbackReading(text, format), StandardReading(text, format))
          << '"' << text << "\" format " << static_cast<int>(format);
    }
  }
}

TEST(CharConversionFallbackTest, ShortestTextReadsBackToTheSameBits) {
  std::mt19937_64 random(11);
  for (int i = 0; i < kRandomValues / 10; ++i) {
    const double value = RandomBits(random);
    const std::string text = Fallback(value);
    double back = 0;
    fallback_chars::FromChars(text.data(), text.data() + text.size(), back);
    ASSERT_EQ(BitCast<std::uint64_t>(back), BitCast<std::uint64_t>(value)) << text;
  }
}

}  // namespace
}  // namespace kalvestro
