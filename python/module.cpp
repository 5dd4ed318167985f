// kalvestro._core: the window's numbers and the exact theory as numpy ufuncs. Every number is
// computed here, by the core; the package's Python layer only names them.

#include <pybind11/pybind11.h>

#include "kalvestro_version.h"
#include "python/ufuncs.h"

PYBIND11_MODULE(_core, module) {
  module.attr("__version__") = kalvestro::kVersion;
  kalvestro::python::AddUfuncs(module);
}
