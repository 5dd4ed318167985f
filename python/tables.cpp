#include "python/tables.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <string>
#include <vector>

#include "chart/roc_series.h"
#include "formats/output.h"
#include "tables/accuracy_report.h"
#include "tables/point_tables.h"
#include "tables/question.h"

namespace py = pybind11;

namespace kalvestro::python {
namespace {

using Values = std::vector<double>;

PointGrid Points(Values pfa, Values bw, Values rc, Values snrDb, Values pd, Values d) {
  return {std::move(pfa),   std::move(bw), std::move(rc),
          std::move(snrDb), std::move(pd), std::move(d)};
}

// The csv that kalvestro-table prints for the request, made by its own code.
std::string Csv(Command command, PointGrid points) {
  Question request;
  request.command = command;
  request.format = Format::Csv;
  request.points = std::move(points);
  if (command == Command::Accuracy) {
    return AccuracyOutput(request);
  }
  std::string text;
  {
    Output out(text);
    py::gil_scoped_release release;
    if (command == Command::Sweep) {
      WriteSweep(request, out);
    } else {
      WriteRequired(request, out);
    }
    out.Finish();
  }
  return text;
}

py::array_t<double> Array(const std::vector<double>& values) {
  return py::array_t<double>(static_cast<py::ssize_t>(values.size()), values.data());
}

py::dict SeriesOf(const RocSeries& series) {
  py::list curves;
  for (const RocCurve& curve : series.curves) {
    py::dict item;
    item["label"] = curve.label;
    item["colour"] = curve.colour;
    item["exact"] = curve.exact;
    item["x"] = Array(curve.x);
    item["y"] = Array(curve.y);
    curves.append(item);
  }
  py::dict result;
  result["title"] = series.title;
  result["x_title"] = series.xTitle;
  result["y_title"] = series.yTitle;
  result["curves"] = curves;
  return result;
}

}  // namespace

void AddTables(py::module_& module) {
  // pybind11 looks numpy's C API up at its first array: here, as the module loads, rather than in
  // the first roc_series call, where another thread may fork half-way through an import.
  static_cast<void>(py::dtype::of<double>());
  module.def(
      "sweep_csv",
      [](Values pfa, Values bw, Values rc, Values snrDb, Values d) {
        return Csv(Command::Sweep, Points(pfa, bw, rc, snrDb, {}, d));
      },
      py::arg("pfa"), py::arg("bw"), py::arg("rc"), py::arg("snr_db"), py::arg("d"));
  module.def(
      "required_csv",
      [](Values pfa, Values pd, Values bw, Values rc) {
        return Csv(Command::Required, Points(pfa, bw, rc, {}, pd, {}));
      },
      py::arg("pfa"), py::arg("pd"), py::arg("bw"), py::arg("rc"));
  module.def("accuracy_csv", [] { return Csv(Command::Accuracy, {}); });
  module.def(
      "roc_series",
      [](Values pfa, Values bw, Values rc, Values snrDb, Values d, bool alongPfa) {
        ChartQuery chart;
        chart.x = alongPfa ? RocAxis::Pfa : RocAxis::Snr;
        RocSeries series;
        {
          py::gil_scoped_release release;
          series = RocSeriesOf(Points(pfa, bw, rc, snrDb, {}, d), chart);
        }
        return SeriesOf(series);
      },
      py::arg("pfa"), py::arg("bw"), py::arg("rc"), py::arg("snr_db"), py::arg("d"),
      py::arg("along_pfa"));
}

}  // namespace kalvestro::python
