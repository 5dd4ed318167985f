#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

namespace kalvestro::python {

namespace py = pybind11;

// An argument as float64, or TypeError unless its values are bool, integers or reals: numpy would
// read a string, None or an object as NaN where a ufunc refuses them.
py::array_t<double> RealArgument(py::handle value, const char* function, const char* name);

// The shape numpy broadcasts the arguments to; ValueError, as numpy's, where they do not fit.
std::vector<py::ssize_t> BroadcastShape(const std::vector<py::array_t<double>>& arguments);

// An argument over the broadcast shape: one value for every point, or one value per point.
struct Operand {
  py::array_t<double> values;  // holds the data while the loop reads it
  const double* data;
  std::size_t step;  // 0 or 1
};

Operand Spread(const py::array_t<double>& argument, const std::vector<py::ssize_t>& shape);

template <typename F, std::size_t... I>
void ApplyAtEachPoint(F f, const std::vector<Operand>& operands, double* out, std::size_t count,
                      std::index_sequence<I...>) {
  for (std::size_t k = 0; k < count; ++k) {
    out[k] = f(operands[I].data[k * operands[I].step]...);
  }
}

// f applied to every point of the broadcast arguments, with the GIL released while it computes: a
// float when every argument is a scalar (a 0-d array included), otherwise a float64 array of the
// broadcast shape.
template <std::size_t N, typename F>
py::object Apply(F f, const char* function, const std::array<const char*, N>& names,
                 const std::array<py::handle, N>& values) {
  std::vector<py::array_t<double>> arguments;
  bool scalar = true;
  for (std::size_t i = 0; i < N; ++i) {
    arguments.push_back(RealArgument(values[i], function, names[i]));
    scalar = scalar && arguments.back().ndim() == 0;
  }
  const std::vector<py::ssize_t> shape = BroadcastShape(arguments);
  std::vector<Operand> operands;
  for (const py::array_t<double>& argument : arguments) {
    operands.push_back(Spread(argument, shape));
  }
  py::array_t<double> result(shape);
  double* out = result.mutable_data();
  const auto count = static_cast<std::size_t>(result.size());
  {
    py::gil_scoped_release release;
    ApplyAtEachPoint(f, operands, out, count, std::make_index_sequence<N>());
  }
  if (scalar) {
    return py::float_(out[0]);
  }
  return py::object(std::move(result));
}

}  // namespace kalvestro::python
