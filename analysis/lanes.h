#pragma once

#include <cstddef>
#include <cstdint>

#include "analysis/lane_set.h"

#if defined(KALVESTRO_SSE2_LANES)
#include <immintrin.h>
#endif
#if defined(KALVESTRO_NEON_LANES)
#include <arm_neon.h>
#endif
#if defined(KALVESTRO_WASM128_LANES)
#include <wasm_simd128.h>
#endif

namespace kalvestro {

#if defined(KALVESTRO_SSE2_LANES)

// A lane set's operations, one double per lane. A mask holds all ones in a lane where it is true.
// Comparisons are ordered: false where either side is NaN, as the scalar code's are.

// Two lanes, x86-64's baseline.
struct Sse2Lanes {
  using Vector = __m128d;
  static constexpr std::size_t kCount = 2;

  static Vector Load(const double* from) { return _mm_loadu_pd(from); }
  static void Store(double* to, Vector v) { _mm_storeu_pd(to, v); }
  static Vector All(double x) { return _mm_set1_pd(x); }
  // From values in registers: a load of what was just stored lane by lane would wait for the
  // stores.
  static Vector Of(double lane0, double lane1) { return _mm_set_pd(lane1, lane0); }
  static Vector Add(Vector a, Vector b) { return _mm_add_pd(a, b); }
  static Vector Sub(Vector a, Vector b) { return _mm_sub_pd(a, b); }
  static Vector Mul(Vector a, Vector b) { return _mm_mul_pd(a, b); }
  static Vector Div(Vector a, Vector b) { return _mm_div_pd(a, b); }
  static Vector Sqrt(Vector a) { return _mm_sqrt_pd(a); }
  // The sign bit cleared, as std::fabs clears it.
  static Vector Abs(Vector a) { return _mm_andnot_pd(_mm_set1_pd(-0.0), a); }
  static Vector AtLeast(Vector a, Vector b) { return _mm_cmpge_pd(a, b); }
  static Vector AtMost(Vector a, Vector b) { return _mm_cmple_pd(a, b); }
  static Vector Above(Vector a, Vector b) { return _mm_cmpgt_pd(a, b); }
  static Vector Equal(Vector a, Vector b) { return _mm_cmpeq_pd(a, b); }
  static Vector NotNaN(Vector a) { return _mm_cmpord_pd(a, a); }
  static Vector IsNaN(Vector a) { return _mm_cmpunord_pd(a, a); }
  static Vector Max(Vector a, Vector b) { return _mm_max_pd(a, b); }
  static Vector Min(Vector a, Vector b) { return _mm_min_pd(a, b); }
  // Toward zero, for a value from +0 up to below 2^31 (every set gives the same bits there): SSE2
  // rounds only through integers.
  static Vector Truncate(Vector a) { return _mm_cvtepi32_pd(_mm_cvttpd_epi32(a)); }
  static Vector And(Vector a, Vector b) { return _mm_and_pd(a, b); }
  static Vector Or(Vector a, Vector b) { return _mm_or_pd(a, b); }
  // Each lane's bits as an unsigned integer, shifted right.
  static void StoreBitsShifted(std::int64_t* to, Vector v, int shift) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_srli_epi64(_mm_castpd_si128(v), shift));
  }
  static Vector Select(Vector mask, Vector ifTrue, Vector ifFalse) {
    return _mm_or_pd(_mm_and_pd(mask, ifTrue), _mm_andnot_pd(mask, ifFalse));
  }
  // Bit i set where lane i of the mask is true.
  static int TrueLanes(Vector mask) { return _mm_movemask_pd(mask); }
};

#endif

#if defined(KALVESTRO_AVX2_LANES)

// Four lanes, for the CPUs that have AVX2; its functions are compiled for it alone, inside the
// kernels' AVX2 instances (kLanesAvx2).
#define KALVESTRO_AVX2 [[gnu::target("avx2")]]
struct Avx2Lanes {
  using Vector = __m256d;
  static constexpr std::size_t kCount = 4;

  KALVESTRO_AVX2 static Vector Load(const double* from) { return _mm256_loadu_pd(from); }
  KALVESTRO_AVX2 static void Store(double* to, Vector v) { _mm256_storeu_pd(to, v); }
  KALVESTRO_AVX2 static Vector All(double x) { return _mm256_set1_pd(x); }
  KALVESTRO_AVX2 static Vector Of(double lane0, double lane1, double lane2, double lane3) {
    return _mm256_set_pd(lane3, lane2, lane1, lane0);
  }
  KALVESTRO_AVX2 static Vector Add(Vector a, Vector b) { return _mm256_add_pd(a, b); }
  KALVESTRO_AVX2 static Vector Sub(Vector a, Vector b) { return _mm256_sub_pd(a, b); }
  KALVESTRO_AVX2 static Vector Mul(Vector a, Vector b) { return _mm256_mul_pd(a, b); }
  KALVESTRO_AVX2 static Vector Div(Vector a, Vector b) { return _mm256_div_pd(a, b); }
  KALVESTRO_AVX2 static Vector Sqrt(Vector a) { return _mm256_sqrt_pd(a); }
  KALVESTRO_AVX2 static Vector Abs(Vector a) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), a); }
  KALVESTRO_AVX2 static Vector AtLeast(Vector a, Vector b) {
    return _mm256_cmp_pd(a, b, _CMP_GE_OQ);
  }
  KALVESTRO_AVX2 static Vector AtMost(Vector a, Vector b) {
    return _mm256_cmp_pd(a, b, _CMP_LE_OQ);
  }
  KALVESTRO_AVX2 static Vector Above(Vector a, Vector b) { return _mm256_cmp_pd(a, b, _CMP_GT_OQ); }
  KALVESTRO_AVX2 static Vector Equal(Vector a, Vector b) { return _mm256_cmp_pd(a, b, _CMP_EQ_OQ); }
  KALVESTRO_AVX2 static Vector NotNaN(Vector a) { return _mm256_cmp_pd(a, a, _CMP_ORD_Q); }
  KALVESTRO_AVX2 static Vector IsNaN(Vector a) { return _mm256_cmp_pd(a, a, _CMP_UNORD_Q); }
  KALVESTRO_AVX2 static Vector Max(Vector a, Vector b) { return _mm256_max_pd(a, b); }
  KALVESTRO_AVX2 static Vector Min(Vector a, Vector b) { return _mm256_min_pd(a, b); }
  KALVESTRO_AVX2 static Vector Truncate(Vector a) {
    return _mm256_round_pd(a, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
  }
  KALVESTRO_AVX2 static Vector And(Vector a, Vector b) { return _mm256_and_pd(a, b); }
  KALVESTRO_AVX2 static Vector Or(Vector a, Vector b) { return _mm256_or_pd(a, b); }
  KALVESTRO_AVX2 static void StoreBitsShifted(std::int64_t* to, Vector v, int shift) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to),
                        _mm256_srli_epi64(_mm256_castpd_si256(v), shift));
  }
  KALVESTRO_AVX2 static Vector Select(Vector mask, Vector ifTrue, Vector ifFalse) {
    return _mm256_blendv_pd(ifFalse, ifTrue, mask);
  }
  KALVESTRO_AVX2 static int TrueLanes(Vector mask) { return _mm256_movemask_pd(mask); }
};

#endif

#if defined(KALVESTRO_AVX512_LANES)

// Eight lanes, for the CPUs that have AVX-512's foundation and its doubleword and quadword
// operations (the bitwise operations on doubles, the moves between masks and vectors); its
// functions are compiled for them alone, inside the kernels' AVX-512 instances. Its comparisons
// give a bit a lane, made back into a vector so that a mask is a Vector as in the other sets. Never
// its fused multiply-adds
// (_mm512_fmadd_pd): they round once where the scalar code rounds twice.
#define KALVESTRO_AVX512 [[gnu::target("avx512f,avx512dq")]]
struct Avx512Lanes {
  using Vector = __m512d;
  static constexpr std::size_t kCount = 8;
  // A zeroing mask of every lane: GCC 12's unmasked forms of a few operations (the root, the
  // maximum and minimum, the rounding, the shift) pass an undefined vector that its
  // -Wmaybe-uninitialized takes for an uninitialized one. The same instructions unmasked.
  static constexpr __mmask8 kEveryLane = 0xFF;

  KALVESTRO_AVX512 static Vector Load(const double* from) { return _mm512_loadu_pd(from); }
  KALVESTRO_AVX512 static void Store(double* to, Vector v) { _mm512_storeu_pd(to, v); }
  KALVESTRO_AVX512 static Vector All(double x) { return _mm512_set1_pd(x); }
  KALVESTRO_AVX512 static Vector Of(double lane0, double lane1, double lane2, double lane3,
                                    double lane4, double lane5, double lane6, double lane7) {
    return _mm512_set_pd(lane7, lane6, lane5, lane4, lane3, lane2, lane1, lane0);
  }
  KALVESTRO_AVX512 static Vector Add(Vector a, Vector b) { return _mm512_add_pd(a, b); }
  KALVESTRO_AVX512 static Vector Sub(Vector a, Vector b) { return _mm512_sub_pd(a, b); }
  KALVESTRO_AVX512 static Vector Mul(Vector a, Vector b) { return _mm512_mul_pd(a, b); }
  KALVESTRO_AVX512 static Vector Div(Vector a, Vector b) { return _mm512_div_pd(a, b); }
  KALVESTRO_AVX512 static Vector Sqrt(Vector a) { return _mm512_maskz_sqrt_pd(kEveryLane, a); }
  KALVESTRO_AVX512 static Vector Abs(Vector a) { return _mm512_andnot_pd(_mm512_set1_pd(-0.0), a); }
  KALVESTRO_AVX512 static Vector AtLeast(Vector a, Vector b) {
    return Mask(_mm512_cmp_pd_mask(a, b, _CMP_GE_OQ));
  }
  KALVESTRO_AVX512 static Vector AtMost(Vector a, Vector b) {
    return Mask(_mm512_cmp_pd_mask(a, b, _CMP_LE_OQ));
  }
  KALVESTRO_AVX512 static Vector Above(Vector a, Vector b) {
    return Mask(_mm512_cmp_pd_mask(a, b, _CMP_GT_OQ));
  }
  KALVESTRO_AVX512 static Vector Equal(Vector a, Vector b) {
    return Mask(_mm512_cmp_pd_mask(a, b, _CMP_EQ_OQ));
  }
  KALVESTRO_AVX512 static Vector NotNaN(Vector a) {
    return Mask(_mm512_cmp_pd_mask(a, a, _CMP_ORD_Q));
  }
  KALVESTRO_AVX512 static Vector IsNaN(Vector a) {
    return Mask(_mm512_cmp_pd_mask(a, a, _CMP_UNORD_Q));
  }
  // b where either is NaN or both are zeros, as SSE2's maximum and minimum.
  KALVESTRO_AVX512 static Vector Max(Vector a, Vector b) {
    return _mm512_maskz_max_pd(kEveryLane, a, b);
  }
  KALVESTRO_AVX512 static Vector Min(Vector a, Vector b) {
    return _mm512_maskz_min_pd(kEveryLane, a, b);
  }
  KALVESTRO_AVX512 static Vector Truncate(Vector a) {
    return _mm512_maskz_roundscale_pd(kEveryLane, a, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
  }
  KALVESTRO_AVX512 static Vector And(Vector a, Vector b) { return _mm512_and_pd(a, b); }
  KALVESTRO_AVX512 static Vector Or(Vector a, Vector b) { return _mm512_or_pd(a, b); }
  KALVESTRO_AVX512 static void StoreBitsShifted(std::int64_t* to, Vector v, int shift) {
    _mm512_storeu_si512(to, _mm512_maskz_srli_epi64(kEveryLane, _mm512_castpd_si512(v),
                                                    static_cast<unsigned>(shift)));
  }
  KALVESTRO_AVX512 static Vector Select(Vector mask, Vector ifTrue, Vector ifFalse) {
    return _mm512_mask_blend_pd(Bits(mask), ifFalse, ifTrue);
  }
  KALVESTRO_AVX512 static int TrueLanes(Vector mask) { return Bits(mask); }

 private:
  KALVESTRO_AVX512 static Vector Mask(__mmask8 bits) {
    return _mm512_castsi512_pd(_mm512_movm_epi64(bits));
  }
  // The sign bit of each lane, which is set in a true one.
  KALVESTRO_AVX512 static __mmask8 Bits(Vector mask) {
    return _mm512_movepi64_mask(_mm512_castpd_si512(mask));
  }
};

#endif

#if defined(KALVESTRO_NEON_LANES)

// Two lanes, arm64's Advanced SIMD. Its comparisons give integer masks, kept here as doubles so
// that a mask is a Vector as on x86-64. Never its fused multiply-adds (vfmaq_f64): they round once
// where the scalar code rounds twice.
struct NeonLanes {
  using Vector = float64x2_t;
  static constexpr std::size_t kCount = 2;

  static Vector Load(const double* from) { return vld1q_f64(from); }
  static void Store(double* to, Vector v) { vst1q_f64(to, v); }
  static Vector All(double x) { return vdupq_n_f64(x); }
  static Vector Of(double lane0, double lane1) {
    return vcombine_f64(vdup_n_f64(lane0), vdup_n_f64(lane1));
  }
  static Vector Add(Vector a, Vector b) { return vaddq_f64(a, b); }
  static Vector Sub(Vector a, Vector b) { return vsubq_f64(a, b); }
  static Vector Mul(Vector a, Vector b) { return vmulq_f64(a, b); }
  static Vector Div(Vector a, Vector b) { return vdivq_f64(a, b); }
  static Vector Sqrt(Vector a) { return vsqrtq_f64(a); }
  // Clears the sign bit alone, NaNs' too, as std::fabs does.
  static Vector Abs(Vector a) { return vabsq_f64(a); }
  static Vector AtLeast(Vector a, Vector b) { return Mask(vcgeq_f64(a, b)); }
  static Vector AtMost(Vector a, Vector b) { return Mask(vcleq_f64(a, b)); }
  static Vector Above(Vector a, Vector b) { return Mask(vcgtq_f64(a, b)); }
  static Vector Equal(Vector a, Vector b) { return Mask(vceqq_f64(a, b)); }
  static Vector NotNaN(Vector a) { return Mask(vceqq_f64(a, a)); }
  static Vector IsNaN(Vector a) {
    return vreinterpretq_f64_u32(vmvnq_u32(vreinterpretq_u32_u64(vceqq_f64(a, a))));
  }
  // b where either is NaN or both are zeros, as SSE2's maximum (vmaxq_f64 would give the NaN).
  static Vector Max(Vector a, Vector b) { return Select(Above(a, b), a, b); }
  // b where either is NaN or both are zeros, as SSE2's minimum.
  static Vector Min(Vector a, Vector b) { return Select(Above(b, a), a, b); }
  static Vector Truncate(Vector a) { return vrndq_f64(a); }
  static Vector And(Vector a, Vector b) {
    return Mask(vandq_u64(vreinterpretq_u64_f64(a), vreinterpretq_u64_f64(b)));
  }
  static Vector Or(Vector a, Vector b) {
    return Mask(vorrq_u64(vreinterpretq_u64_f64(a), vreinterpretq_u64_f64(b)));
  }
  // A shift left by a negative count shifts right, and takes a count known only at run time.
  static void StoreBitsShifted(std::int64_t* to, Vector v, int shift) {
    vst1q_s64(to, vreinterpretq_s64_u64(vshlq_u64(vreinterpretq_u64_f64(v), vdupq_n_s64(-shift))));
  }
  static Vector Select(Vector mask, Vector ifTrue, Vector ifFalse) {
    return vbslq_f64(vreinterpretq_u64_f64(mask), ifTrue, ifFalse);
  }
  static int TrueLanes(Vector mask) {
    const uint64x2_t bits = vshrq_n_u64(vreinterpretq_u64_f64(mask), 63);
    return static_cast<int>(vgetq_lane_u64(bits, 0) | vgetq_lane_u64(bits, 1) << 1);
  }

 private:
  static Vector Mask(uint64x2_t bits) { return vreinterpretq_f64_u64(bits); }
};

#endif

#if defined(KALVESTRO_WASM128_LANES)

// Two lanes, WebAssembly's SIMD128 (the page's build for the browsers that validate it). Its
// comparisons give integer masks in the one vector type. Never relaxed SIMD's fused multiply-adds.
struct Wasm128Lanes {
  using Vector = v128_t;
  static constexpr std::size_t kCount = 2;

  static Vector Load(const double* from) { return wasm_v128_load(from); }
  static void Store(double* to, Vector v) { wasm_v128_store(to, v); }
  static Vector All(double x) { return wasm_f64x2_splat(x); }
  static Vector Of(double lane0, double lane1) { return wasm_f64x2_make(lane0, lane1); }
  static Vector Add(Vector a, Vector b) { return wasm_f64x2_add(a, b); }
  static Vector Sub(Vector a, Vector b) { return wasm_f64x2_sub(a, b); }
  static Vector Mul(Vector a, Vector b) { return wasm_f64x2_mul(a, b); }
  static Vector Div(Vector a, Vector b) { return wasm_f64x2_div(a, b); }
  static Vector Sqrt(Vector a) { return wasm_f64x2_sqrt(a); }
  // Clears the sign bit alone, NaNs' too, as std::fabs does.
  static Vector Abs(Vector a) { return wasm_f64x2_abs(a); }
  static Vector AtLeast(Vector a, Vector b) { return wasm_f64x2_ge(a, b); }
  static Vector AtMost(Vector a, Vector b) { return wasm_f64x2_le(a, b); }
  static Vector Above(Vector a, Vector b) { return wasm_f64x2_gt(a, b); }
  static Vector Equal(Vector a, Vector b) { return wasm_f64x2_eq(a, b); }
  static Vector NotNaN(Vector a) { return wasm_f64x2_eq(a, a); }
  static Vector IsNaN(Vector a) { return wasm_f64x2_ne(a, a); }
  // The pseudo-maximum, b < a ? a : b, with its sides swapped: a > b ? a : b, b where either is
  // NaN or both are zeros, as SSE2's maximum (wasm_f64x2_max would give the NaN).
  static Vector Max(Vector a, Vector b) { return wasm_f64x2_pmax(b, a); }
  // The pseudo-minimum, b < a ? b : a, its sides swapped: a < b ? a : b, as SSE2's minimum.
  static Vector Min(Vector a, Vector b) { return wasm_f64x2_pmin(b, a); }
  static Vector Truncate(Vector a) { return wasm_f64x2_trunc(a); }
  static Vector And(Vector a, Vector b) { return wasm_v128_and(a, b); }
  static Vector Or(Vector a, Vector b) { return wasm_v128_or(a, b); }
  static void StoreBitsShifted(std::int64_t* to, Vector v, int shift) {
    wasm_v128_store(to, wasm_u64x2_shr(v, static_cast<std::uint32_t>(shift)));
  }
  static Vector Select(Vector mask, Vector ifTrue, Vector ifFalse) {
    return wasm_v128_bitselect(ifTrue, ifFalse, mask);
  }
  static int TrueLanes(Vector mask) { return static_cast<int>(wasm_i64x2_bitmask(mask)); }
};

#endif

#if defined(KALVESTRO_LANES)

// A lane set's vectors with double's operators, each lane rounded as a double is: the core's
// templates over a value type (arith/double_double.h and those built on it) run in lanes as they
// are written for one double. A comparison gives the lanes' mask. Its AVX2 and AVX-512 instances
// are only ever inlined into the kernels' AVX2 and AVX-512 functions, where GCC's warning of how
// they would pass vectors to a function compiled without them is moot.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
template <typename L>
struct LaneValues {
  using Vector = typename L::Vector;
  Vector v;

  LaneValues() = default;
  // Implicit, as a double converts in double's arithmetic: a constant goes to every lane.
  [[gnu::always_inline]] LaneValues(Vector lanes) : v(lanes) {}
  [[gnu::always_inline]] LaneValues(double x) : v(L::All(x)) {}

  [[gnu::always_inline]] friend LaneValues operator+(LaneValues a, LaneValues b) {
    return L::Add(a.v, b.v);
  }
  [[gnu::always_inline]] friend LaneValues operator-(LaneValues a, LaneValues b) {
    return L::Sub(a.v, b.v);
  }
  [[gnu::always_inline]] friend LaneValues operator*(LaneValues a, LaneValues b) {
    return L::Mul(a.v, b.v);
  }
  [[gnu::always_inline]] friend LaneValues operator/(LaneValues a, LaneValues b) {
    return L::Div(a.v, b.v);
  }
  // -0 - a flips the sign of every a but a NaN, zeros included, as negation does.
  [[gnu::always_inline]] friend LaneValues operator-(LaneValues a) {
    return L::Sub(L::All(-0.0), a.v);
  }
  [[gnu::always_inline]] friend LaneValues operator==(LaneValues a, LaneValues b) {
    return L::Equal(a.v, b.v);
  }
  // Named as std::sqrt, so that a template over the value type finds it as it finds that one.
  [[gnu::always_inline]] friend LaneValues sqrt(LaneValues a) { return L::Sqrt(a.v); }
};
#pragma GCC diagnostic pop

#endif

}  // namespace kalvestro
