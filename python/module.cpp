// kalvestro._core: the window's numbers and the exact theory as numpy functions. The package's
// Python layer documents them; every number is computed here, by the core.

#include <pybind11/pybind11.h>

#include "analysis/exact_theory.h"
#include "kalvestro_version.h"
#include "python/broadcast.h"
#include "python/point_functions.h"

namespace py = pybind11;

namespace kalvestro::python {
namespace {

// A module function over arrays for a point function of as many doubles as it names arguments.
// shown is the name its errors give, the one users call it by.
template <auto kFunction, typename... Names>
void Define(py::module_& module, const char* name, const char* shown, Names... argumentNames) {
  constexpr std::size_t kArity = sizeof...(Names);
  module.def(
      name,
      [shown, argumentNames...](std::conditional_t<true, py::object, Names>... values) {
        return Apply<kArity>(kFunction, shown, {argumentNames...}, {values...});
      },
      py::arg(argumentNames)...);
}

}  // namespace
}  // namespace kalvestro::python

PYBIND11_MODULE(_core, module) {
  using namespace kalvestro;
  using namespace kalvestro::python;
  module.attr("__version__") = kVersion;

  Define<Threshold>(module, "threshold", "threshold", "pfa");
  Define<TailPercentAt>(module, "tail_percent", "tail_percent", "q");
  Define<DetectionIndexAt>(module, "detection_index", "detection_index", "bw", "rc", "snr_db");
  Define<DetectionPercentOf>(module, "detection_percent", "detection_percent", "q", "d");
  Define<RequiredSnrDbAt>(module, "required_snr_db", "required_snr_db", "pfa", "pd", "bw", "rc");

  Define<ExactTailPercent>(module, "exact_tail_percent", "exact.tail_percent", "q");
  Define<ExactThreshold>(module, "exact_threshold", "exact.threshold", "pfa");
  Define<ExactDetectionPercent>(module, "exact_detection_percent", "exact.detection_percent", "q",
                                "d");
  Define<ExactRequiredSnrDbAt>(module, "exact_required_snr_db", "exact.required_snr_db", "pfa",
                               "pd", "bw", "rc");
}
