/*
 * Turns Python arguments into float64 arrays and lays them over one broadcast shape, so that a
 * loop can read each by a pointer and a step of 0 or 1. RealArgument converts each argument,
 * BroadcastShape then takes the converted arrays together, and Spread fits one array at a time to
 * that shape. The caller must hold the GIL throughout.
 */
#include "python/broadcast.h"

#include <algorithm>
#include <string>

namespace kalvestro::python {

namespace {

// The dtype kinds of bool, signed and unsigned integers and reals.
bool IsRealKind(char kind) {
  return kind == 'b' || kind == 'i' || kind == 'u' || kind == 'f';
}

// array is what asarray made of value: the list [1j] is described as "list of dtype complex128", a
// lone 1j as just "complex".
std::string Described(py::handle value, const py::array& array) {
  const std::string type = py::str(py::type::handle_of(value).attr("__name__"));
  if (py::isinstance<py::array>(value)) {
    return "an array of dtype " + std::string(py::str(array.dtype()));
  }
  if (array.ndim() == 0) {
    return type;
  }
  return type + " of dtype " + std::string(py::str(array.dtype()));
}

}  // namespace

py::array_t<double> RealArgument(py::handle value, const char* function, const char* name) {
  const py::module_ numpy = py::module_::import("numpy");
  const auto array = py::reinterpret_borrow<py::array>(numpy.attr("asarray")(value));
  // Checked before the cast below, which would drop a complex number's imaginary part.
  if (!IsRealKind(array.dtype().kind())) {
    throw py::type_error(std::string(function) + "() argument '" + name +
                         "' must be real numbers (bool, int or float), not " +
                         Described(value, array));
  }
  auto values = py::array_t<double>::ensure(array);
  if (!values) {
    throw py::type_error(std::string(function) + "() argument '" + name +
                         "' cannot be read as float64");
  }
  return values;
}

std::vector<py::ssize_t> BroadcastShape(const std::vector<py::array_t<double>>& arguments) {
  py::tuple shapes(arguments.size());
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    shapes[i] = arguments[i].attr("shape");
  }
  const py::module_ numpy = py::module_::import("numpy");
  std::vector<py::ssize_t> shape;
  for (const py::handle side : numpy.attr("broadcast_shapes")(*shapes)) {
    shape.push_back(side.cast<py::ssize_t>());
  }
  return shape;
}

Operand Spread(const py::array_t<double>& argument, const std::vector<py::ssize_t>& shape) {
  // A single value, whatever its number of dimensions, serves every point through step 0.
  if (argument.size() == 1) {
    return {argument, argument.data(), 0};
  }
  // The loop reads data[k] in C order without gaps, so a transposed or strided view is copied even
  // when its shape fits.
  const bool whole = argument.ndim() == static_cast<py::ssize_t>(shape.size()) &&
                     std::equal(shape.begin(), shape.end(), argument.shape()) &&
                     (argument.flags() & py::array::c_style) != 0;
  if (whole) {
    return {argument, argument.data(), 1};
  }
  const py::module_ numpy = py::module_::import("numpy");
  py::tuple sides(shape.size());
  for (std::size_t i = 0; i < shape.size(); ++i) {
    sides[i] = shape[i];
  }
  // broadcast_to repeats values through zero strides, which a plain pointer cannot follow: copied
  // out, [1, 2] over the shape (2, 2) becomes 1, 2, 1, 2.
  const py::array_t<double> spread =
      numpy.attr("ascontiguousarray")(numpy.attr("broadcast_to")(argument, sides));
  return {spread, spread.data(), 1};
}

}  // namespace kalvestro::python
