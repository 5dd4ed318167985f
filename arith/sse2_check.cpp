// Built into every program of a 32-bit x86 build (cmake/ieee_double.cmake): its arithmetic is
// SSE2's, which older processors lack. They are told so before any of it runs, instead of dying of
// an illegal instruction.

#include <cstdio>
#include <cstdlib>

namespace {

// Before every other constructor of the program's own.
__attribute__((constructor(101))) void RefuseWithoutSse2() {
  __builtin_cpu_init();
  if (!__builtin_cpu_supports("sse2")) {
    std::fputs("KALVESTRO needs a processor with SSE2 (a Pentium 4, Athlon 64 or later).\n",
               stderr);
    std::_Exit(EXIT_FAILURE);
  }
}

}  // namespace
