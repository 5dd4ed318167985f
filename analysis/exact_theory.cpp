#include "analysis/exact_theory.h"

#include <cmath>
#include <limits>

#include "analysis/natural_log.h"
#include "analysis/normal_tail.h"
#include "analysis/normal_tail_inverse.h"
#include "arith/double_double.h"
#include "arith/outcomes.h"

namespace kalvestro {
namespace {

constexpr DoubleDouble kDecibelsPerNeper = {0x1.15f2ced384f29p+1, -0x1.02bea6b55233cp-54};

bool IsPercentage(double p) {
  return p > 0 && p < 100;
}

// The two points of a requirement, q_FA and q_D. The fast ones (within 2^-62.6 each) carry
// q_FA - q_D to a relative 2^-61.6 when it is at least 1; below that, and where a caller needs
// more, they are refined with the accurate tail (2^-92.6 each), so that the difference keeps its
// digits unless the points nearly meet.
class RequiredPoints {
 public:
  // NaN unless 0 < pfaPercent < pdPercent < 100 with the points apart.
  RequiredPoints(double pfaPercent, double pdPercent)
      : pfa_(pfaPercent),
        pd_(pdPercent),
        valid_(IsPercentage(pfaPercent) && IsPercentage(pdPercent) && pdPercent > pfaPercent) {
    if (valid_) {
      Start(PointOfTail(pfa_, TailPrecision::kFast), PointOfTail(pd_, TailPrecision::kFast));
    }
  }

  // The same from the fast points worked out already, PointOfTail(.., kFast) of each percentage
  // (read only when the points are valid).
  RequiredPoints(double pfaPercent, double pdPercent, DoubleDouble fastFa, DoubleDouble fastD)
      : pfa_(pfaPercent),
        pd_(pdPercent),
        valid_(IsPercentage(pfaPercent) && IsPercentage(pdPercent) && pdPercent > pfaPercent) {
    if (valid_) {
      Start(fastFa, fastD);
    }
  }

  DoubleDouble Amplitude() const {
    const DoubleDouble amplitude = Subtract(fa_, d_);
    return valid_ && amplitude.hi > 0 ? amplitude : DoubleDouble{kNaN, 0.0};
  }

  bool Refined() const { return refined_; }

  // ExactThreshold(pfaPercent), from the fast point, when the points are valid.
  bool Valid() const { return valid_; }
  double Threshold() const { return threshold_; }

  void Refine() {
    if (valid_ && !refined_) {
      fa_ = RefinePointOfTail(pfa_, fa_);
      d_ = RefinePointOfTail(pd_, d_);
      refined_ = true;
    }
  }

 private:
  void Start(DoubleDouble fastFa, DoubleDouble fastD) {
    fa_ = fastFa;
    threshold_ = fa_.hi;
    d_ = fastD;
    if (Subtract(fa_, d_).hi < kFastAmplitude) {
      Refine();
    }
  }

  static constexpr double kFastAmplitude = 1.0;
  double pfa_;
  double pd_;
  bool valid_;
  bool refined_ = false;
  double threshold_ = kNaN;
  DoubleDouble fa_;
  DoubleDouble d_;
};

double IndexOf(DoubleDouble amplitude) {
  return Multiply(amplitude, amplitude).hi;
}

// Whether 2 bw rc is a positive finite number.
bool IsIndexScale(double bw, double rc) {
  const double product = 2 * bw * rc;
  return product > 0 && std::isfinite(product);
}

// d = 2 bw rc (S/N)^2 with S/N = 10^(snrDb / 10): snrDb = 5 log10(amplitude^2 / (2 bw rc)), the
// product taken exactly with its binary exponents apart.
double SnrDbOf(DoubleDouble amplitude, double bw, double rc) {
  if (std::isnan(amplitude.hi)) {
    return kNaN;
  }
  int bwExponent = 0;
  int rcExponent = 0;
  const double bwMantissa = std::frexp(bw, &bwExponent);
  const double rcMantissa = std::frexp(rc, &rcExponent);
  const DoubleDouble mantissas = TwoProduct(2 * bwMantissa, rcMantissa);
  const DoubleDouble ratio = Divide(Multiply(amplitude, amplitude), mantissas);
  return Multiply(Log(ratio, -bwExponent - rcExponent), kDecibelsPerNeper).hi;
}

// From fast points apart by at least 1 the Si/Ni errs by below 2^-59.5 dB, a small part of its
// ulp from 1 dB up; closer to 0 dB it is worked out again from the accurate points.
double SnrDbOf(RequiredPoints& points, double bw, double rc) {
  if (!IsIndexScale(bw, rc)) {
    return kNaN;
  }
  const double snr = SnrDbOf(points.Amplitude(), bw, rc);
  if (points.Refined() || !(std::fabs(snr) < 1)) {
    return snr;
  }
  points.Refine();
  return SnrDbOf(points.Amplitude(), bw, rc);
}

}  // namespace

double ExactTailPercent(double q) {
  return WithCanonicalNaN(TailPercent({q, 0.0}, TailPrecision::kFast));
}

double ExactThreshold(double pfaPercent) {
  if (!IsPercentage(pfaPercent)) {
    return kNaN;
  }
  return WithCanonicalNaN(PointOfTail(pfaPercent, TailPrecision::kFast).hi);
}

double ExactDetectionPercent(double q, double d) {
  if (std::isnan(q) || !(d >= 0)) {
    return kNaN;
  }
  if (std::isinf(q) || std::isinf(d)) {
    return WithCanonicalNaN(TailPercent({q - d, 0.0}, TailPrecision::kFast));
  }
  const DoubleDouble amplitude = Sqrt({d, 0.0});
  return WithCanonicalNaN(
      TailPercent(Add(TwoSum(q, -amplitude.hi), -amplitude.lo), TailPrecision::kFast));
}

// The exact p(D) is the tail above q - sqrt(d), so sqrt(d) is the distance between the thresholds
// of p(FA) and of p(D).
double ExactRequiredIndex(double pfaPercent, double pdPercent) {
  return WithCanonicalNaN(IndexOf(RequiredPoints(pfaPercent, pdPercent).Amplitude()));
}

double ExactRequiredSnrDb(double pfaPercent, double bw, double rc, double pdPercent) {
  RequiredPoints points(pfaPercent, pdPercent);
  return WithCanonicalNaN(SnrDbOf(points, bw, rc));
}

double ExactRequiredSnrDbFrom(double pfaPercent, double bw, double rc, double pdPercent,
                              DoubleDouble fastFa, DoubleDouble fastD) {
  RequiredPoints points(pfaPercent, pdPercent, fastFa, fastD);
  return WithCanonicalNaN(SnrDbOf(points, bw, rc));
}

ExactRequirement SolveExactRequirement(double pfaPercent, double bw, double rc, double pdPercent) {
  RequiredPoints points(pfaPercent, pdPercent);
  const double q = points.Valid() ? points.Threshold() : ExactThreshold(pfaPercent);
  const double index = IndexOf(points.Amplitude());
  return {WithCanonicalNaN(q), WithCanonicalNaN(index), WithCanonicalNaN(SnrDbOf(points, bw, rc))};
}

}  // namespace kalvestro
