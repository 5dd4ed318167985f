#pragma once

#include <numpy/npy_common.h>

#include <cfenv>
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

#include "analysis/partial_sums.h"

namespace kalvestro::python {

// Sets Python's MemoryError, the GIL taken for it: a loop may run without it.
void NoMemory();

template <std::size_t>
using PointArgument = double;

// A function that reads the table of partial sums takes, after its points, one reader of it for
// the whole loop.
template <auto kFunction, std::size_t... I>
constexpr bool kReadsTable =
    std::is_invocable_v<decltype(kFunction), PointArgument<I>..., PartialSums::Reader&>;

// A numpy inner loop: kFunction, a function of N doubles, at each of the dimensions[0] points of
// its arguments, each of element type In read through its own stride (0 for a value that
// broadcasts), the result written as Out. Every point is computed in double, as the core computes.
template <auto kFunction, typename In, typename Out, std::size_t... I>
void LoopOver(char** args, const npy_intp* dimensions, const npy_intp* steps,
              std::index_sequence<I...>) {
  constexpr std::size_t kOut = sizeof...(I);
  const char* in[] = {args[I]...};
  char* out = args[kOut];
  const npy_intp count = dimensions[0];
  const auto each = [&](auto&... table) {
    for (npy_intp k = 0; k < count; ++k) {
      *reinterpret_cast<Out*>(out + k * steps[kOut]) = static_cast<Out>(kFunction(
          static_cast<double>(*reinterpret_cast<const In*>(in[I] + k * steps[I]))..., table...));
    }
  };
  if constexpr (kReadsTable<kFunction, I...>) {
    PartialSums::Reader table(PartialSums::Get());
    each(table);
  } else {
    each();
  }
}

// numpy warns of every floating-point flag a loop raises, as np.sqrt(-1) warns. The core's NaN
// answers are the functions' documented results, and comparing NaN raises the invalid flag: the
// flags are left as the loop found them, so that only numpy's own casts can warn.
// The table of partial sums may grow past the memory there is: numpy's loop cannot throw, so it
// leaves a MemoryError for numpy to raise (NoMemory).
template <auto kFunction, std::size_t N, typename In, typename Out>
void Loop(char** args, const npy_intp* dimensions, const npy_intp* steps, void* /*data*/) {
  std::fexcept_t flags;
  std::fegetexceptflag(&flags, FE_ALL_EXCEPT);
  try {
    LoopOver<kFunction, In, Out>(args, dimensions, steps, std::make_index_sequence<N>());
  } catch (const std::bad_alloc&) {
    NoMemory();
  }
  std::fesetexceptflag(&flags, FE_ALL_EXCEPT);
}

}  // namespace kalvestro::python
