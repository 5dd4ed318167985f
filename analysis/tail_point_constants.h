#pragma once

// The constants of the point of a tail (analysis/normal_tail_inverse.cpp), for its steps in lanes
// too (analysis/exact_tails.cpp).

namespace kalvestro::tail_point {

inline constexpr double kLn100 = 0x1.26bb1bbb55516p+2;
inline constexpr double kInverseSqrtTwoPi = 0x1.9aaf9c282c14fp-6;  // sqrt(2 pi) / 100
inline constexpr double kHundredBySqrtTwoPi = 0x1.3f276107dca6fp+5;

// Acklam's rational approximation of the normal quantile (relative error below 1.15e-9), as a
// first guess: the point whose upper tail is p / 100, from p - 50 near the centre and from
// ln(p / 100) in the tail, so that a tiny p needs no division that would underflow.
inline constexpr double kLowerTailPercent = 2.425;
inline constexpr double kA[] = {-3.969683028665376e+01, 2.209460984245205e+02,
                                -2.759285104469687e+02, 1.383577518672690e+02,
                                -3.066479806614716e+01, 2.506628277459239e+00};
inline constexpr double kB[] = {-5.447609879822406e+01, 1.615858368580409e+02,
                                -1.556989798598866e+02, 6.680131188771972e+01,
                                -1.328068155288572e+01};
inline constexpr double kC[] = {-7.784894002430293e-03, -3.223964580411365e-01,
                                -2.400758277161838e+00, -2.549732539343734e+00,
                                4.374664141464968e+00,  2.938163982698783e+00};
inline constexpr double kD[] = {7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00,
                                3.754408661907416e+00};

// Below this |e| ln(1 + e) is its series to e^4.
inline constexpr double kLogOnePlusSeries = 0x1p-10;

}  // namespace kalvestro::tail_point
