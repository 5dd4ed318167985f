// kalvestro._core: the window's numbers and the exact theory as numpy ufuncs, and kalvestro-table's
// tables and chart series. Every number is computed here, by the core; the package's Python layer
// only names them and reads the tables.

#include <pybind11/pybind11.h>

#include "kalvestro_version.h"
#include "python/tables.h"
#include "python/ufuncs.h"

PYBIND11_MODULE(_core, module) {
  module.attr("__version__") = kalvestro::kVersion;
  kalvestro::python::AddUfuncs(module);
  kalvestro::python::AddTables(module);
}
