#include "python/ufuncs.h"

// numpy's C API, from this file only: the table of numpy's functions is this file's own.
#define NPY_NO_DEPRECATED_API NPY_1_7_API_VERSION
#include <numpy/arrayobject.h>
#include <numpy/ufuncobject.h>

#include <array>
#include <cstddef>
#include <string>
#include <type_traits>

#include "python/docstrings.h"
#include "python/point_functions.h"
#include "python/ufunc_loops.h"

namespace py = pybind11;

namespace kalvestro::python {
namespace {

template <typename>
struct Arity;
// The points a function takes: the doubles of a function of one point, the arrays of a function of
// many (which writes its results to the last one).
template <typename... Arguments>
struct Arity<double (*)(Arguments...)> {
  static constexpr std::size_t kValue = sizeof...(Arguments);
  static constexpr bool kWholeArrays = false;
};
template <typename... Arguments>
struct Arity<void (*)(Arguments...)> {
  static constexpr std::size_t kValue = sizeof...(Arguments) - 1;
  static constexpr bool kWholeArrays = true;
};

// The element types of each loop. float64 serves every argument that converts to it safely (bools,
// integers, float16, float32), which computes in float64 and gives float64, the core's bits; long
// double, which float64 cannot hold safely, is read as the nearest double and gives float64 too.
// No float32 loop: numpy would pick it for float32 arguments and round the results.
constexpr std::size_t kLoopCount = 2;
constexpr std::array<char, kLoopCount> kInputTypes = {NPY_DOUBLE, NPY_LONGDOUBLE};
constexpr std::array<char, kLoopCount> kOutputTypes = {NPY_DOUBLE, NPY_DOUBLE};

template <std::size_t N>
constexpr std::array<char, kLoopCount*(N + 1)> LoopTypes() {
  std::array<char, kLoopCount*(N + 1)> types{};
  for (std::size_t loop = 0; loop < kLoopCount; ++loop) {
    for (std::size_t i = 0; i < N; ++i) {
      types[loop * (N + 1) + i] = kInputTypes[loop];
    }
    types[loop * (N + 1) + N] = kOutputTypes[loop];
  }
  return types;
}

// What numpy keeps a pointer to for the life of the process: the loops, their data and types.
template <auto kFunction>
struct Loops {
  static constexpr std::size_t kArity = Arity<decltype(kFunction)>::kValue;
  template <typename In>
  static constexpr PyUFuncGenericFunction LoopOf() {
    if constexpr (Arity<decltype(kFunction)>::kWholeArrays) {
      return BatchLoop<kFunction, kArity, In, double>;
    } else {
      return Loop<kFunction, kArity, In, double>;
    }
  }
  static inline PyUFuncGenericFunction functions[kLoopCount] = {LoopOf<double>(),
                                                                LoopOf<long double>()};
  static inline void* data[kLoopCount] = {};
  static inline std::array<char, kLoopCount*(kArity + 1)> types = LoopTypes<kArity>();
};

// name is where _core holds it, the one numpy's messages and repr give, and the one pickle looks
// the ufunc up by: each function has a name of its own, so that no message or repr of the exact
// theory's can be taken for the window's.
template <auto kFunction>
void Add(py::module_& module, const char* name, const Docstring& doc) {
  using L = Loops<kFunction>;
  // Kept for the life of the process, as numpy keeps the pointer.
  const std::string* const text = new std::string(Compose(doc));
  PyObject* ufunc =
      PyUFunc_FromFuncAndData(L::functions, L::data, L::types.data(), kLoopCount,
                              static_cast<int>(L::kArity), 1, PyUFunc_None, name, text->c_str(), 0);
  if (ufunc == nullptr) {
    throw py::error_already_set();
  }
  module.attr(name) = py::reinterpret_steal<py::object>(ufunc);
}

}  // namespace

void NoMemory() {
  const PyGILState_STATE state = PyGILState_Ensure();
  PyErr_NoMemory();
  PyGILState_Release(state);
}

void AddUfuncs(py::module_& module) {
  if (_import_array() < 0 || _import_umath() < 0) {
    throw py::error_already_set();
  }
  Add<Thresholds>(module, "threshold", kThresholdDoc);
  Add<TailPercentAt>(module, "tail_percent", kTailPercentDoc);
  Add<DetectionIndicesOf>(module, "detection_index", kDetectionIndexDoc);
  Add<DetectionPercentsOf>(module, "detection_percent", kDetectionPercentDoc);
  Add<RequiredSnrDbAt>(module, "required_snr_db", kRequiredSnrDbDoc);

  Add<ExactTailPercentsOf>(module, "exact_tail_percent", kExactTailPercentDoc);
  Add<ExactThresholdsOf>(module, "exact_threshold", kExactThresholdDoc);
  Add<ExactDetectionPercentsOf>(module, "exact_detection_percent", kExactDetectionPercentDoc);
  Add<ExactRequiredSnrDbsOf>(module, "exact_required_snr_db", kExactRequiredSnrDbDoc);
}

}  // namespace kalvestro::python
