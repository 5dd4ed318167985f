#include "arith/fourth_power.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "arith/correctly_rounded_power.h"

namespace kalvestro {
namespace {

// Natural numbers of up to 256 bits, as 32-bit limbs, least significant first: enough for the
// fourth power of a 53-bit significand.
constexpr int kLimbs = 8;
using Natural = std::array<std::uint64_t, kLimbs>;

Natural Multiply(const Natural& a, const Natural& b) {
  Natural product{};
  for (int i = 0; i < kLimbs; ++i) {
    std::uint64_t carry = 0;
    for (int j = 0; i + j < kLimbs; ++j) {
      // (2^32 - 1)^2 plus two limbs below 2^32 still fits in 64 bits.
      const std::uint64_t t = a[i] * b[j] + product[i + j] + carry;
      product[i + j] = t & 0xffffffffu;
      carry = t >> 32;
    }
  }
  return product;
}

int BitLength(const Natural& n) {
  for (int i = kLimbs - 1; i >= 0; --i) {
    if (n[i] != 0) {
      return 32 * i + std::bit_width(n[i]);
    }
  }
  return 0;
}

bool Bit(const Natural& n, int position) {
  return position >= 0 && position / 32 < kLimbs && ((n[position / 32] >> (position % 32)) & 1u);
}

bool AnyBitBelow(const Natural& n, int position) {
  for (int i = 0; i < kLimbs && 32 * i < position; ++i) {
    const int bits = position - 32 * i;
    const std::uint64_t mask = bits >= 32 ? 0xffffffffu : (std::uint64_t{1} << bits) - 1;
    if (n[i] & mask) {
      return true;
    }
  }
  return false;
}

std::uint64_t LimbAt(const Natural& n, int i) {
  return i < kLimbs ? n[i] : 0;
}

// The 64 bits of n from bit from (>= 0) up.
std::uint64_t BitsFrom(const Natural& n, int from) {
  const int limb = from / 32;
  const int offset = from % 32;
  const std::uint64_t low = LimbAt(n, limb) | LimbAt(n, limb + 1) << 32;
  return offset == 0 ? low : low >> offset | LimbAt(n, limb + 2) << (64 - offset);
}

// The exact 212-bit power of the significand, rounded once: for every x, subnormal and
// overflowing results included.
double ExactFourthPower(double x) {
  // x = significand * 2^exponent with a 53-bit integer significand.
  int binaryExponent = 0;
  const double fraction = std::frexp(x, &binaryExponent);
  const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  const int exponent = 4 * (binaryExponent - 53);
  const Natural m{significand & 0xffffffffu, significand >> 32};
  const Natural power = Multiply(Multiply(m, m), Multiply(m, m));
  // Keep 53 bits, or fewer where the result falls among the subnormals (whose last bit is 2^-1074).
  const int length = BitLength(power);
  const int dropped = std::max(length - 53, -1074 - exponent);
  if (dropped <= 0) {
    return std::ldexp(static_cast<double>(BitsFrom(power, 0)), exponent);
  }
  std::uint64_t kept = BitsFrom(power, dropped) & ((std::uint64_t{1} << 53) - 1);
  if (Bit(power, dropped - 1) && (AnyBitBelow(power, dropped - 1) || (kept & 1u))) {
    ++kept;
  }
  // Exact, or infinity where the rounded power is beyond the largest double.
  return std::ldexp(static_cast<double>(kept), exponent + dropped);
}

}  // namespace

double FourthPowerOf(double x) {
  if (x == 0 || !std::isfinite(x)) {
    return x * x * x * x;
  }
  const double magnitude = std::fabs(x);
  if (magnitude >= fourth_power::kSmallestQuick && magnitude <= fourth_power::kLargestQuick) {
    const auto quick = fourth_power::QuickFourthPower(magnitude);
    if (quick.decided) {
      return quick.value;
    }
  }
  return ExactFourthPower(magnitude);
}

}  // namespace kalvestro
