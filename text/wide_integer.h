#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <type_traits>

namespace kalvestro {

// 128-bit integers from 64-bit halves. GCC has no __int128 on 32-bit machines, and in WebAssembly a
// 128-bit product or quotient is a call to a general routine.

struct FullProduct {
  std::uint64_t high;
  std::uint64_t low;
};

// a x b in full, from 32-bit halves.
constexpr FullProduct MultiplyFull(std::uint64_t a, std::uint64_t b) {
  constexpr std::uint64_t kHalf = 0xffffffff;
  const std::uint64_t aLow = a & kHalf;
  const std::uint64_t aHigh = a >> 32;
  const std::uint64_t bLow = b & kHalf;
  const std::uint64_t bHigh = b >> 32;
  const std::uint64_t lowLow = aLow * bLow;
  const std::uint64_t highLow = aHigh * bLow;
  const std::uint64_t lowHigh = aLow * bHigh;
  const std::uint64_t middle = (lowLow >> 32) + (highLow & kHalf) + (lowHigh & kHalf);
  return {aHigh * bHigh + (highLow >> 32) + (lowHigh >> 32) + (middle >> 32),
          (middle << 32) | (lowLow & kHalf)};
}

// The high half of an integer widened to 128 bits: its sign, extended.
template <std::integral T>
constexpr std::uint64_t SignHalf(T value) {
  if constexpr (std::is_signed_v<T>) {
    return value < 0 ? ~std::uint64_t{0} : 0;
  }
  return 0;
}

// A signed 128-bit integer in two's complement: sums, differences and products wrap as the
// halves do; quotients truncate toward zero, as the built-in integers' do. Shifts are of
// non-negative values.
class WideInteger {
 public:
  constexpr WideInteger() = default;
  template <std::integral T>
  constexpr WideInteger(T value)  // NOLINT: an integer's value, as the built-in integers widen
      : high_(SignHalf(value)), low_(static_cast<std::uint64_t>(value)) {}
  static constexpr WideInteger FromHalves(std::uint64_t high, std::uint64_t low) {
    WideInteger w;
    w.high_ = high;
    w.low_ = low;
    return w;
  }

  // The low bits, as a static_cast of a built-in integer keeps them.
  template <std::integral T>
  explicit constexpr operator T() const {
    return static_cast<T>(low_);
  }

  friend constexpr WideInteger operator+(WideInteger a, WideInteger b) {
    const std::uint64_t low = a.low_ + b.low_;
    return FromHalves(a.high_ + b.high_ + (low < a.low_ ? 1 : 0), low);
  }
  friend constexpr WideInteger operator-(WideInteger a) {
    return FromHalves(~a.high_, ~a.low_) + 1;
  }
  friend constexpr WideInteger operator-(WideInteger a, WideInteger b) { return a + -b; }
  friend constexpr WideInteger operator*(WideInteger a, WideInteger b) {
    const FullProduct low = MultiplyFull(a.low_, b.low_);
    return FromHalves(low.high + a.high_ * b.low_ + a.low_ * b.high_, low.low);
  }
  friend constexpr WideInteger operator/(WideInteger a, WideInteger b) {
    WideInteger remainder;
    const WideInteger quotient = Divide(Magnitude(a), Magnitude(b), remainder);
    return a.Negative() != b.Negative() ? -quotient : quotient;
  }
  friend constexpr WideInteger operator%(WideInteger a, WideInteger b) {
    WideInteger remainder;
    Divide(Magnitude(a), Magnitude(b), remainder);
    return a.Negative() ? -remainder : remainder;
  }
  friend constexpr WideInteger operator<<(WideInteger a, int shift) {
    if (shift >= 64) {
      return FromHalves(a.low_ << (shift - 64), 0);
    }
    return shift == 0 ? a
                      : FromHalves((a.high_ << shift) | (a.low_ >> (64 - shift)), a.low_ << shift);
  }
  friend constexpr WideInteger operator>>(WideInteger a, int shift) {
    if (shift >= 64) {
      return FromHalves(0, a.high_ >> (shift - 64));
    }
    return shift == 0 ? a
                      : FromHalves(a.high_ >> shift, (a.low_ >> shift) | (a.high_ << (64 - shift)));
  }
  friend constexpr bool operator==(WideInteger a, WideInteger b) = default;
  friend constexpr auto operator<=>(WideInteger a, WideInteger b) {
    if (a.high_ != b.high_) {
      return static_cast<std::int64_t>(a.high_) <=> static_cast<std::int64_t>(b.high_);
    }
    return a.low_ <=> b.low_;
  }

  constexpr WideInteger& operator+=(WideInteger b) { return *this = *this + b; }
  constexpr WideInteger& operator-=(WideInteger b) { return *this = *this - b; }
  constexpr WideInteger& operator*=(WideInteger b) { return *this = *this * b; }
  constexpr WideInteger& operator/=(WideInteger b) { return *this = *this / b; }

 private:
  constexpr bool Negative() const { return static_cast<std::int64_t>(high_) < 0; }
  static constexpr WideInteger Magnitude(WideInteger a) { return a.Negative() ? -a : a; }

  // Of magnitudes, as unsigned numbers: by a divisor of 32 bits four digits of base 2^32 at a
  // time, the common case (tens, and the 32-bit chunks of text); otherwise a bit at a time.
  static constexpr WideInteger Divide(WideInteger n, WideInteger d, WideInteger& remainder) {
    if (d.high_ == 0 && d.low_ <= 0xffffffff) {
      const std::uint64_t highQuotient = n.high_ / d.low_;
      std::uint64_t rest = n.high_ % d.low_;
      std::uint64_t low = 0;
      for (int shift = 32; shift >= 0; shift -= 32) {
        const std::uint64_t part = (rest << 32) | ((n.low_ >> shift) & 0xffffffff);
        low |= (part / d.low_) << shift;
        rest = part % d.low_;
      }
      remainder = rest;
      return FromHalves(highQuotient, low);
    }
    WideInteger quotient;
    remainder = 0;
    for (int bit = 127; bit >= 0; --bit) {
      remainder = (remainder << 1) + ((n >> bit).low_ & 1);
      if (!UnsignedLess(remainder, d)) {
        remainder = remainder - d;
        quotient = quotient + (WideInteger(1) << bit);
      }
    }
    return quotient;
  }
  static constexpr bool UnsignedLess(WideInteger a, WideInteger b) {
    return a.high_ != b.high_ ? a.high_ < b.high_ : a.low_ < b.low_;
  }

  std::uint64_t high_ = 0;
  std::uint64_t low_ = 0;
};

}  // namespace kalvestro
