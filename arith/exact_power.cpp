#include <boost/multiprecision/cpp_bin_float.hpp>
#include <cmath>

#include "arith/fixed_base_power.h"

namespace kalvestro::power {
namespace {

// One precision: each one more is another copy of Boost's exp and log (about 75 KB of the page's
// WebAssembly). The double-double try leaves only powers within 2^-101 of a midpoint between two
// doubles; Boost's exp and log of its binary floats stay within a few units in their last place,
// and y * ln base (|y ln base| < 760) multiplies an error by 2^10 at most, so 512 bits decide all
// but a power within 2^-490 of a midpoint, which none of these bases but 10^23 is known to have.
constexpr unsigned kBits = 512;
using Float = boost::multiprecision::number<
    boost::multiprecision::cpp_bin_float<kBits, boost::multiprecision::digit_base_2>,
    boost::multiprecision::et_off>;

}  // namespace

double ExactPower(const FixedBase& base, double y) {
  const Float value = exp(Float(y) * log(Float(base.value)));
  int exponent = 0;
  frexp(value, &exponent);
  // value = 2^exponent * [0.5, 1): its last bit as a double, 2^-1074 at least.
  const int quantum = std::max(exponent - 53, -1074);
  const Float units = ldexp(value, -quantum);
  const Float whole = floor(units);
  const Float fraction = units - whole;
  const Float half(0.5);
  const bool up = fraction > half || (fraction == half && fmod(whole, Float(2)) != 0);
  // Exact, or infinite where the rounded value is beyond the largest double.
  return std::ldexp(whole.convert_to<double>() + (up ? 1 : 0), quantum);
}

}  // namespace kalvestro::power
