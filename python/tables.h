#pragma once

#include <pybind11/pybind11.h>

namespace kalvestro::python {

// Adds kalvestro-table's tables (as its csv gives them) and the ROC chart's series to module.
void AddTables(pybind11::module_& module);

}  // namespace kalvestro::python
