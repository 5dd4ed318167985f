/*
 * Scans the text into an integer significand and a power of ten, then passes both to the numeric
 * overload, which does one double operation against a table or gives up with an empty result.
 */
#include "text/short_decimal.h"

#include <array>
#include <cstdint>

#include "text/decimal_scan.h"

namespace kalvestro {
namespace {

constexpr std::uint64_t kLargestExact = std::uint64_t{1} << 53;
constexpr int kMostDigits = 19;  // any more might not fit 64 bits
// 5^22 is below 2^53 but 5^23 is not, so 10^22 is the last power of ten a double holds exactly.
constexpr int kLargestExactPower = 22;

constexpr std::array<double, kLargestExactPower + 1> kExactPowers = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace

std::optional<double> ShortDecimalValue(std::string_view text) {
  const std::optional<ScannedDecimal<std::uint64_t>> decimal =
      ScanDecimal<std::uint64_t>(text, kMostDigits);
  // A held exponent is not the written one.
  if (!decimal || decimal->writtenExponent >= kScannedExponentCap ||
      decimal->writtenExponent <= -kScannedExponentCap) {
    return std::nullopt;
  }
  return ShortDecimalValue(decimal->significand, static_cast<int>(decimal->Exponent()));
}

std::optional<double> ShortDecimalValue(std::uint64_t significand, int exponent) {
  if (significand > kLargestExact) {
    return std::nullopt;
  }
  const auto exact = static_cast<double>(significand);
  // Zero returns here whatever its exponent, even one outside the table.
  if (significand == 0 || exponent == 0) {
    return exact;
  }
  if (exponent > 0 && exponent <= kLargestExactPower) {
    return exact * kExactPowers[static_cast<std::size_t>(exponent)];
  }
  // Divides because 10^-n is not exact in binary: 25 and -1 give 25 / 10 = 2.5, rounded once.
  if (exponent < 0 && exponent >= -kLargestExactPower) {
    return exact / kExactPowers[static_cast<std::size_t>(-exponent)];
  }
  return std::nullopt;
}

}  // namespace kalvestro
