# Double arithmetic as IEEE 754 defines it, rounded to 53 bits at every operation. On 32-bit x86
# GCC computes with the x87's 64-bit significand and rounds only where a value is stored: rounding
# to an integer by adding 1.5 x 2^52, the error-free sums and products and a sum's test for having
# settled all fail, and C++ has no -fexcess-precision=standard in GCC 12. SSE2 does the arithmetic
# exactly as 64-bit machines do; the price is a processor with SSE2 (from the Pentium 4 and the
# Athlon 64 on), which Debian's i386 baseline does not promise: arith/sse2_check.cpp refuses to
# start without it.
set(KALVESTRO_X86_32 OFF)
# Emscripten's toolchain names its processor x86 too.
if(NOT EMSCRIPTEN AND (CMAKE_SYSTEM_PROCESSOR MATCHES "^(i[3-6]86|x86|X86)$" OR
   (CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$" AND CMAKE_SIZEOF_VOID_P EQUAL 4)))
  set(KALVESTRO_X86_32 ON)
  add_compile_options(-msse2 -mfpmath=sse)
endif()
