#pragma once

#include <pybind11/pybind11.h>

namespace kalvestro::python {

// Adds the module's functions to module as numpy ufuncs, each under its attribute name.
void AddUfuncs(pybind11::module_& module);

}  // namespace kalvestro::python
