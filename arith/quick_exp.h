#pragma once

// The exponential's table and coefficients, and a quick exponential of a reduced argument, inline
// for the correctly rounded powers' first try.

#include <array>

#include "arith/double_double.h"

namespace kalvestro {
namespace exp_constants {

// 2^(j/64) rounded to a double-double (relative error below u^2 = 2^-106).
inline constexpr std::array<DoubleDouble, 64> kTwoToJBy64 = {{
    {0x1.0000000000000p+0, 0x0.0p+0},
    {0x1.02c9a3e778061p+0, -0x1.19083535b085dp-56},
    {0x1.059b0d3158574p+0, 0x1.d73e2a475b465p-55},
    {0x1.0874518759bc8p+0, 0x1.186be4bb284ffp-57},
    {0x1.0b5586cf9890fp+0, 0x1.8a62e4adc610bp-54},
    {0x1.0e3ec32d3d1a2p+0, 0x1.03a1727c57b53p-59},
    {0x1.11301d0125b51p+0, -0x1.6c51039449b3ap-54},
    {0x1.1429aaea92de0p+0, -0x1.32fbf9af1369ep-54},
    {0x1.172b83c7d517bp+0, -0x1.19041b9d78a76p-55},
    {0x1.1a35beb6fcb75p+0, 0x1.e5b4c7b4968e4p-55},
    {0x1.1d4873168b9aap+0, 0x1.e016e00a2643cp-54},
    {0x1.2063b88628cd6p+0, 0x1.dc775814a8495p-55},
    {0x1.2387a6e756238p+0, 0x1.9b07eb6c70573p-54},
    {0x1.26b4565e27cddp+0, 0x1.2bd339940e9d9p-55},
    {0x1.29e9df51fdee1p+0, 0x1.612e8afad1255p-55},
    {0x1.2d285a6e4030bp+0, 0x1.0024754db41d5p-54},
    {0x1.306fe0a31b715p+0, 0x1.6f46ad23182e4p-55},
    {0x1.33c08b26416ffp+0, 0x1.32721843659a6p-54},
    {0x1.371a7373aa9cbp+0, -0x1.63aeabf42eae2p-54},
    {0x1.3a7db34e59ff7p+0, -0x1.5e436d661f5e3p-56},
    {0x1.3dea64c123422p+0, 0x1.ada0911f09ebcp-55},
    {0x1.4160a21f72e2ap+0, -0x1.ef3691c309278p-58},
    {0x1.44e086061892dp+0, 0x1.89b7a04ef80d0p-59},
    {0x1.486a2b5c13cd0p+0, 0x1.3c1a3b69062f0p-56},
    {0x1.4bfdad5362a27p+0, 0x1.d4397afec42e2p-56},
    {0x1.4f9b2769d2ca7p+0, -0x1.4b309d25957e3p-54},
    {0x1.5342b569d4f82p+0, -0x1.07abe1db13cadp-55},
    {0x1.56f4736b527dap+0, 0x1.9bb2c011d93adp-54},
    {0x1.5ab07dd485429p+0, 0x1.6324c054647adp-54},
    {0x1.5e76f15ad2148p+0, 0x1.ba6f93080e65ep-54},
    {0x1.6247eb03a5585p+0, -0x1.383c17e40b497p-54},
    {0x1.6623882552225p+0, -0x1.bb60987591c34p-54},
    {0x1.6a09e667f3bcdp+0, -0x1.bdd3413b26456p-54},
    {0x1.6dfb23c651a2fp+0, -0x1.bbe3a683c88abp-57},
    {0x1.71f75e8ec5f74p+0, -0x1.16e4786887a99p-55},
    {0x1.75feb564267c9p+0, -0x1.0245957316dd3p-54},
    {0x1.7a11473eb0187p+0, -0x1.41577ee04992fp-55},
    {0x1.7e2f336cf4e62p+0, 0x1.05d02ba15797ep-56},
    {0x1.82589994cce13p+0, -0x1.d4c1dd41532d8p-54},
    {0x1.868d99b4492edp+0, -0x1.fc6f89bd4f6bap-54},
    {0x1.8ace5422aa0dbp+0, 0x1.6e9f156864b27p-54},
    {0x1.8f1ae99157736p+0, 0x1.5cc13a2e3976cp-55},
    {0x1.93737b0cdc5e5p+0, -0x1.75fc781b57ebcp-57},
    {0x1.97d829fde4e50p+0, -0x1.d185b7c1b85d1p-54},
    {0x1.9c49182a3f090p+0, 0x1.c7c46b071f2bep-56},
    {0x1.a0c667b5de565p+0, -0x1.359495d1cd533p-54},
    {0x1.a5503b23e255dp+0, -0x1.d2f6edb8d41e1p-54},
    {0x1.a9e6b5579fdbfp+0, 0x1.0fac90ef7fd31p-54},
    {0x1.ae89f995ad3adp+0, 0x1.7a1cd345dcc81p-54},
    {0x1.b33a2b84f15fbp+0, -0x1.2805e3084d708p-57},
    {0x1.b7f76f2fb5e47p+0, -0x1.5584f7e54ac3bp-56},
    {0x1.bcc1e904bc1d2p+0, 0x1.23dd07a2d9e84p-55},
    {0x1.c199bdd85529cp+0, 0x1.11065895048ddp-55},
    {0x1.c67f12e57d14bp+0, 0x1.2884dff483cadp-54},
    {0x1.cb720dcef9069p+0, 0x1.503cbd1e949dbp-56},
    {0x1.d072d4a07897cp+0, -0x1.cbc3743797a9cp-54},
    {0x1.d5818dcfba487p+0, 0x1.2ed02d75b3707p-55},
    {0x1.da9e603db3285p+0, 0x1.c2300696db532p-54},
    {0x1.dfc97337b9b5fp+0, -0x1.1a5cd4f184b5cp-54},
    {0x1.e502ee78b3ff6p+0, 0x1.39e8980a9cc8fp-55},
    {0x1.ea4afa2a490dap+0, -0x1.e9c23179c2893p-54},
    {0x1.efa1bee615a27p+0, 0x1.dc7f486a4b6b0p-54},
    {0x1.f50765b6e4540p+0, 0x1.9d3e12dd8a18bp-54},
    {0x1.fa7c1819e90d8p+0, 0x1.74853f3a5931ep-55},
}};

// 1/n! for n = 2 ... 7 as double-doubles, and for n = 8 ... 11 as doubles: a term of degree 8 or
// more is below 2^-75 of the sum, so the doubles' error is below 2^-126 of it.
inline constexpr std::array<DoubleDouble, 8> kInverseFactorial = {{
    {1.0, 0.0},
    {1.0, 0.0},
    {0.5, 0.0},
    {0x1.5555555555555p-3, 0x1.5555555555555p-57},
    {0x1.5555555555555p-5, 0x1.5555555555555p-59},
    {0x1.1111111111111p-7, 0x1.1111111111111p-63},
    {0x1.6c16c16c16c17p-10, -0x1.f49f49f49f49fp-65},
    {0x1.a01a01a01a01ap-13, 0x1.a01a01a01a01ap-73},
}};
inline constexpr double kInverseFactorial8 = 0x1.a01a01a01a01ap-16;
inline constexpr double kInverseFactorial9 = 0x1.71de3a556c734p-19;
inline constexpr double kInverseFactorial10 = 0x1.27e4fb7789f5cp-22;
inline constexpr double kInverseFactorial11 = 0x1.ae64567f544e4p-26;

}  // namespace exp_constants

// ExpReduced's e^(k * ln2 / 64 + r) in about a third of the time, with a relative error at most
// kQuickExpRelativeErrorBound (plus twice the absolute error of r); r normalized (|r.lo| <=
// ulp(r.hi) / 2). For a first try whose result is kept only where the bound decides its rounding.
inline constexpr double kQuickExpRelativeErrorBound = 0x1p-63;

// The polynomial's degrees 2 to 7 are in doubles, and the product by the table entry T = Th + Tl
// is kept as Th + (Th * rh exactly) + the small rest. Absolute errors, the result being
// between 0.99 and 2 (|rh| <= 0.0055, |rl| <= 2^-60.5): the doubles' polynomial P ~ 1/2 errs by
// 1.2u relative, the tail rh^2 * P (below 2^-16) by 3.1u, so 2^-67.4; adding rl and rh * rl,
// 2 * 2^-69; the terms left out (rh^8 / 8!, rh^2 * rl / 2) 2 * 2^-75.5: the tail errs by at most
// 2^-66.6, doubled by Th. The five roundings of the rest, each below u * 2^-14.8, add 2^-65.6: in
// all 2^-64.6 absolute, below 2^-64.5 relative, under the stated 2^-63.
template <typename T>
[[gnu::always_inline]] inline DoubleDoubleOf<T> QuickExpTimes(DoubleDoubleOf<T> t,
                                                              DoubleDoubleOf<T> r) {
  using namespace exp_constants;
  const T x = r.hi;
  // Estrin's scheme: the same terms as Horner's, in half the steps one after another.
  const T x2 = x * x;
  const T low = 0.5 + x * kInverseFactorial[3].hi;
  const T middle = kInverseFactorial[4].hi + x * kInverseFactorial[5].hi;
  const T high = kInverseFactorial[6].hi + x * kInverseFactorial[7].hi;
  const T p = low + x2 * (middle + x2 * high);
  const T tail = r.lo + (x * r.lo + x2 * p);
  const DoubleDoubleOf<T> a = TwoProduct<T>(t.hi, x);
  const DoubleDoubleOf<T> s = FastTwoSum<T>(t.hi, a.hi);
  const T rest = s.lo + (a.lo + (t.lo + (t.hi * tail + t.lo * (x + tail))));
  return FastTwoSum<T>(s.hi, rest);
}

inline ScaledDoubleDouble ExpReducedQuick(int k, DoubleDouble r) {
  const int j = k & 63;
  return {QuickExpTimes(exp_constants::kTwoToJBy64[j], r), (k - j) / 64};
}

}  // namespace kalvestro
