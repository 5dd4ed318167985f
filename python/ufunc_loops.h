#pragma once

#include <numpy/npy_common.h>

#include <algorithm>
#include <cfenv>
#include <cstddef>
#include <new>
#include <span>
#include <type_traits>
#include <utility>

namespace kalvestro::python {

// Sets Python's MemoryError, the GIL taken for it: a loop may run without it.
void NoMemory();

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
  for (npy_intp k = 0; k < count; ++k) {
    *reinterpret_cast<Out*>(out + k * steps[kOut]) = static_cast<Out>(
        kFunction(static_cast<double>(*reinterpret_cast<const In*>(in[I] + k * steps[I]))...));
  }
}

// Points a batch function is handed at a time when they must be copied: few enough to stay in the
// first-level cache.
inline constexpr npy_intp kBatchPoints = 512;

// The same for kBatch, a function of whole arrays of doubles whose first argument holds one value
// for every point or one per point, the results written as doubles. Arrays of doubles laid end to
// end go to it as they are (the first one also when it broadcasts); others are copied, as doubles,
// through buffers of kBatchPoints.
template <auto kBatch, typename In, std::size_t... I>
void BatchOver(char** args, const npy_intp* dimensions, const npy_intp* steps,
               std::index_sequence<I...>) {
  constexpr std::size_t kOut = sizeof...(I);
  constexpr npy_intp kDouble = sizeof(double);
  const npy_intp count = dimensions[0];
  if constexpr (std::is_same_v<In, double>) {
    if (((steps[I] == kDouble || (I == 0 && steps[I] == 0)) && ...) && steps[kOut] == kDouble) {
      const auto whole = [&](std::size_t i) {
        return std::span(
            reinterpret_cast<const double*>(args[i]),
            static_cast<std::size_t>(steps[i] == 0 ? std::min<npy_intp>(1, count) : count));
      };
      kBatch(whole(I)...,
             std::span(reinterpret_cast<double*>(args[kOut]), static_cast<std::size_t>(count)));
      return;
    }
  }
  double in[kOut][kBatchPoints];
  double out[kBatchPoints];
  for (npy_intp first = 0; first < count; first += kBatchPoints) {
    const npy_intp points = std::min(kBatchPoints, count - first);
    for (std::size_t i : {I...}) {
      for (npy_intp k = 0; k < points; ++k) {
        in[i][k] =
            static_cast<double>(*reinterpret_cast<const In*>(args[i] + (first + k) * steps[i]));
      }
    }
    const auto part = [&](double* values) {
      return std::span(values, static_cast<std::size_t>(points));
    };
    kBatch(part(in[I])..., part(out));
    for (npy_intp k = 0; k < points; ++k) {
      *reinterpret_cast<double*>(args[kOut] + (first + k) * steps[kOut]) = out[k];
    }
  }
}

// numpy warns of every floating-point flag a loop raises, as np.sqrt(-1) warns. The core's NaN
// answers are the functions' documented results, and comparing NaN raises the invalid flag: the
// flags are left as the loop found them, so that only numpy's own casts can warn.
// The table of partial sums may grow past the memory there is: numpy's loop cannot throw, so it
// leaves a MemoryError for numpy to raise (NoMemory).
template <typename Body>
void AsNumpyLoop(Body body) {
  std::fexcept_t flags;
  std::fegetexceptflag(&flags, FE_ALL_EXCEPT);
  try {
    body();
  } catch (const std::bad_alloc&) {
    NoMemory();
  }
  std::fesetexceptflag(&flags, FE_ALL_EXCEPT);
}

template <auto kFunction, std::size_t N, typename In, typename Out>
void Loop(char** args, const npy_intp* dimensions, const npy_intp* steps, void* /*data*/) {
  AsNumpyLoop([&] {
    LoopOver<kFunction, In, Out>(args, dimensions, steps, std::make_index_sequence<N>());
  });
}

template <auto kBatch, std::size_t N, typename In, typename Out>
void BatchLoop(char** args, const npy_intp* dimensions, const npy_intp* steps, void* /*data*/) {
  static_assert(std::is_same_v<Out, double>);
  AsNumpyLoop(
      [&] { BatchOver<kBatch, In>(args, dimensions, steps, std::make_index_sequence<N>()); });
}

}  // namespace kalvestro::python
