#include <boost/multiprecision/cpp_bin_float.hpp>
#include <cmath>
#include <optional>

#include "arith/fixed_base_power.h"

namespace kalvestro::power {
namespace {

// Boost's exp and log of its binary floats stay within a few units in their last place; y * ln base
// (|y ln base| < 760) multiplies an error by at most 2^10 more. Trusting only bits - 24 of them
// leaves a wide margin.
constexpr int kUntrustedBits = 24;

// The nearest double to base^y from a value of Bits bits, or nothing where the value's error
// leaves the rounding in doubt and settle is false.
template <unsigned Bits>
std::optional<double> RoundedAt(const FixedBase& base, double y, bool settle = false) {
  using Float = boost::multiprecision::number<
      boost::multiprecision::cpp_bin_float<Bits, boost::multiprecision::digit_base_2>,
      boost::multiprecision::et_off>;
  const Float value = exp(Float(y) * log(Float(base.value)));
  int exponent = 0;
  frexp(value, &exponent);
  // value = 2^exponent * [0.5, 1): its last bit as a double, 2^-1074 at least.
  const int quantum = std::max(exponent - 53, -1074);
  const Float units = ldexp(value, -quantum);
  const Float whole = floor(units);
  const Float fraction = units - whole;
  const Float doubt = ldexp(units, kUntrustedBits - static_cast<int>(Bits));
  const Float half(0.5);
  if (!settle && abs(fraction - half) <= doubt) {
    return std::nullopt;
  }
  const double rounded = whole.template convert_to<double>() + (fraction > half ? 1 : 0);
  return std::ldexp(rounded, quantum);
}

}  // namespace

double ExactPower(const FixedBase& base, double y) {
  if (const std::optional<double> r = RoundedAt<256>(base, y)) {
    return *r;
  }
  if (const std::optional<double> r = RoundedAt<1024>(base, y)) {
    return *r;
  }
  // No power of these bases but 10^23 comes this close to a midpoint: the nearest at 4096 bits.
  return *RoundedAt<4096>(base, y, true);
}

}  // namespace kalvestro::power
