#pragma once

// MPFR as the tests' independent reference: values carried to many more bits than any
// double-double, and correctly rounded conversions back to doubles. For the tests only; the program
// never links it.

#include <mpfr.h>

#include <cmath>

#include "arith/double_double.h"

namespace kalvestro::testing {

// An MPFR number of a fixed, generous precision that frees itself.
class Mpfr {
 public:
  static constexpr mpfr_prec_t kBits = 400;

  Mpfr() { mpfr_init2(value_, kBits); }
  explicit Mpfr(double x) : Mpfr() { mpfr_set_d(value_, x, MPFR_RNDN); }
  explicit Mpfr(DoubleDouble x) : Mpfr(x.hi) { mpfr_add_d(value_, value_, x.lo, MPFR_RNDN); }
  Mpfr(const Mpfr& other) : Mpfr() { mpfr_set(value_, other.value_, MPFR_RNDN); }
  Mpfr& operator=(const Mpfr& other) {
    mpfr_set(value_, other.value_, MPFR_RNDN);
    return *this;
  }
  ~Mpfr() { mpfr_clear(value_); }

  mpfr_ptr get() { return value_; }
  mpfr_srcptr get() const { return value_; }

  // Rounded to the nearest double, ties to even.
  double Nearest() const { return mpfr_get_d(value_, MPFR_RNDN); }
  // Rounded to the nearest double-double: hi the nearest double, lo the nearest to what is left.
  DoubleDouble NearestDoubleDouble() const {
    const double hi = Nearest();
    Mpfr rest;
    mpfr_sub_d(rest.value_, value_, hi, MPFR_RNDN);
    return {hi, rest.Nearest()};
  }

 private:
  mpfr_t value_;
};

// |approximation - exact| / |exact|, in units of u^2 = 2^-106; an exact zero must be met exactly.
inline double RelativeErrorInUlpSquared(const Mpfr& approximation, const Mpfr& exact) {
  if (mpfr_zero_p(exact.get())) {
    return mpfr_zero_p(approximation.get()) ? 0.0 : HUGE_VAL;
  }
  Mpfr error;
  mpfr_sub(error.get(), approximation.get(), exact.get(), MPFR_RNDN);
  mpfr_div(error.get(), error.get(), exact.get(), MPFR_RNDN);
  mpfr_abs(error.get(), error.get(), MPFR_RNDN);
  mpfr_mul_2si(error.get(), error.get(), 106, MPFR_RNDN);
  return error.Nearest();
}

inline double RelativeErrorInUlpSquared(DoubleDouble approximation, const Mpfr& exact) {
  return RelativeErrorInUlpSquared(Mpfr(approximation), exact);
}

// base^y (or, with exponent 4, x^4 when base is x and y is 4) correctly rounded to a double, ties
// to even, subnormals included: MPFR at 53 bits within the doubles' exponent range.
inline double CorrectlyRoundedPow(double base, double y) {
  const mpfr_exp_t emin = mpfr_get_emin();
  const mpfr_exp_t emax = mpfr_get_emax();
  mpfr_set_emin(-1073);
  mpfr_set_emax(1024);
  mpfr_t b, e, r;
  mpfr_inits2(53, b, e, r, static_cast<mpfr_ptr>(nullptr));
  mpfr_set_d(b, base, MPFR_RNDN);
  mpfr_set_d(e, y, MPFR_RNDN);
  const int inexact = mpfr_pow(r, b, e, MPFR_RNDN);
  mpfr_subnormalize(r, inexact, MPFR_RNDN);
  const double result = mpfr_get_d(r, MPFR_RNDN);
  mpfr_clears(b, e, r, static_cast<mpfr_ptr>(nullptr));
  mpfr_set_emin(emin);
  mpfr_set_emax(emax);
  return result;
}

}  // namespace kalvestro::testing
