#include "analysis/lane_set.h"

#include <vector>

#if defined(KALVESTRO_AVX2_LANES) && __has_include(<sys/platform/x86.h>)
#include <sys/platform/x86.h>
#endif

namespace kalvestro {

// A read of what the C library (or the compiler's runtime) found at start: cheap enough to ask at
// every call, and so no lock, which a process forked mid-call would find taken.
LaneSet WidestLaneSet() {
#if defined(KALVESTRO_AVX2_LANES) && __has_include(<sys/platform/x86.h>)
  if (!CPU_FEATURE_ACTIVE(AVX2)) {
    return LaneSet::kSse2;
  }
  // AVX2 asked too, so that taking it away takes AVX-512 with it.
  return CPU_FEATURE_ACTIVE(AVX512F) && CPU_FEATURE_ACTIVE(AVX512DQ) ? LaneSet::kAvx512
                                                                     : LaneSet::kAvx2;
#elif defined(KALVESTRO_AVX2_LANES)
  if (!__builtin_cpu_supports("avx2")) {
    return LaneSet::kSse2;
  }
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") ? LaneSet::kAvx512
                                                                                 : LaneSet::kAvx2;
#elif defined(KALVESTRO_SSE2_LANES)
  return LaneSet::kSse2;
#elif defined(KALVESTRO_NEON_LANES)
  return LaneSet::kNeon;
#elif defined(KALVESTRO_WASM128_LANES)
  return LaneSet::kWasm128;
#else
  return LaneSet::kScalar;
#endif
}

std::vector<LaneSet> LaneSetsHere() {
#if defined(KALVESTRO_NEON_LANES) || defined(KALVESTRO_WASM128_LANES)
  return {LaneSet::kScalar, WidestLaneSet()};
#else
  std::vector<LaneSet> sets;
  for (LaneSet set = LaneSet::kScalar; set <= WidestLaneSet();
       set = static_cast<LaneSet>(static_cast<int>(set) + 1)) {
    sets.push_back(set);
  }
  return sets;
#endif
}

const char* LaneSetName(LaneSet set) {
  switch (set) {
    case LaneSet::kSse2:
      return "Sse2";
    case LaneSet::kAvx2:
      return "Avx2";
    case LaneSet::kAvx512:
      return "Avx512";
    case LaneSet::kNeon:
      return "Neon";
    case LaneSet::kWasm128:
      return "Wasm128";
    case LaneSet::kScalar:
      break;
  }
  return "Scalar";
}

}  // namespace kalvestro
