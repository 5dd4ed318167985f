#pragma once

#include <vector>

namespace kalvestro {

// What the CPU runs a kernel over many points in: one point at a time, or several doubles side by
// side. Every set gives the same bits: the lanes do the scalar code's IEEE operations, each one
// rounded on its own (explicit multiplies and adds, never fused).
enum class LaneSet { kScalar, kSse2, kAvx2, kAvx512, kNeon, kWasm128 };

// The sets the kernels are built for: SSE2 on every x86-64, AVX2 and AVX-512 beside it where GCC
// builds them for Linux and the like. clang checks how the kernels' AVX2 instances would pass
// vectors before it inlines them into the functions compiled for AVX2, and refuses them; GCC for
// Windows keeps the stack aligned for SSE only, and may spill AVX registers to it with aligned
// moves.
#if defined(__x86_64__)
#define KALVESTRO_SSE2_LANES 1
#if !defined(__clang__) && !defined(_WIN32)
#define KALVESTRO_AVX2_LANES 1
#define KALVESTRO_AVX512_LANES 1
#endif
#endif
// NEON on every arm64: its Advanced SIMD is part of the architecture, so no run-time check.
#if defined(__aarch64__)
#define KALVESTRO_NEON_LANES 1
#endif
// SIMD128 in WebAssembly built with it (-msimd128): the page holds that build and one without, and
// loads the one the browser validates.
#if defined(__wasm_simd128__)
#define KALVESTRO_WASM128_LANES 1
#endif
#if defined(KALVESTRO_SSE2_LANES) || defined(KALVESTRO_NEON_LANES) || \
    defined(KALVESTRO_WASM128_LANES)
#define KALVESTRO_LANES 1
#endif

// The sets this process can run, from the scalar one up. On x86-64 they follow the C library's
// view of the CPU, so that GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX512F takes AVX-512 away here too,
// and -AVX2 both AVX2 and AVX-512.
std::vector<LaneSet> LaneSetsHere();

// The widest of them.
LaneSet WidestLaneSet();

// The set's name, "Scalar", "Sse2", "Avx2", "Avx512", "Neon" or "Wasm128": what the tests name
// their instances after and the page tells its tests, a name that stays when the sets are
// renumbered.
const char* LaneSetName(LaneSet set);

// The set a kernel whose widest instance is `widest` runs where `wanted` is asked. On x86-64 a CPU
// that runs a set runs every set before it, so that a kernel without an AVX-512 instance runs AVX2
// where AVX-512 is asked, not the scalar code; any other set is run as asked.
constexpr LaneSet LaneSetUpTo(LaneSet wanted, LaneSet widest) {
  const bool bothX8664 = wanted <= LaneSet::kAvx512 && widest <= LaneSet::kAvx512;
  return bothX8664 && wanted > widest ? widest : wanted;
}

}  // namespace kalvestro
