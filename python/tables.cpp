#include "python/tables.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "chart/roc_series.h"
#include "formats/output.h"
#include "tables/accuracy_report.h"
#include "tables/question_checks.h"
#include "tables/table_columns.h"
#include "text/number_text.h"

namespace py = pybind11;

namespace kalvestro::python {
namespace {

using Values = std::vector<double>;

// The order is PointGrid's own, and all six lists have one type, so a swapped pair would still
// compile.
PointGrid Points(Values pfa, Values bw, Values rc, Values snrDb, Values pd, Values d) {
  return {std::move(pfa),   std::move(bw), std::move(rc),
          std::move(snrDb), std::move(pd), std::move(d)};
}

// The module's name of an option: its argument's.
std::string ArgumentName(std::string_view option) {
  return option == "snr" ? "snr_db" : std::string(option);
}

// The values given for p(FA) or Si/Ni, which a chart's refusals quote, as the program's LIST of
// the same numbers.
std::string ListText(const PointGrid& points, std::string_view option) {
  const std::vector<double>& values = option == "pfa" ? points.pfas : points.snrDb;
  std::string text;
  for (double value : values) {
    text += (text.empty() ? "" : ",") + FullText(value).value_or("");
  }
  return text;
}

// The question checked as the program checks its options: a Refusal (ValueError) otherwise.
Question Checked(Command command, PointGrid points, RocAxis x = RocAxis::Snr) {
  Question question{command, Format::Csv, std::move(points), {}, {}};
  question.chart.x = x;
  const PointGrid& given = question.points;
  CheckQuestion(question, Asker{ArgumentName, [&given](std::string_view option) {
                                  return ListText(given, option);
                                }});
  return question;
}

// Between blocks of rows the table stops for a signal (Ctrl-C) that Python has to handle.
void CheckSignals() {
  py::gil_scoped_acquire acquire;
  if (PyErr_CheckSignals() != 0) {
    throw py::error_already_set();
  }
}

template <typename Values>
py::array ArrayOwning(std::vector<Values> values) {
  auto* held = new std::vector<Values>(std::move(values));
  const py::capsule owner(held, [](void* p) { delete static_cast<std::vector<Values>*>(p); });
  return py::array_t<Values>(static_cast<py::ssize_t>(held->size()), held->data(), owner);
}

// The columns as (key, kind, data, words): "number" with an array of doubles, "whole" the same
// where the csv writes every cell as an integer, "words" with the rows' codes into the words.
py::list ColumnsOf(TableColumns table) {
  py::list columns;
  for (ColumnData& column : table.columns) {
    if (column.words) {
      columns.append(py::make_tuple(column.key, "words", ArrayOwning(std::move(column.codes)),
                                    py::cast(column.texts)));
    } else {
      columns.append(py::make_tuple(column.key, column.whole ? "whole" : "number",
                                    ArrayOwning(std::move(column.numbers)), py::none()));
    }
  }
  return columns;
}

py::list Columns(Command command, PointGrid points) {
  const Question question = Checked(command, std::move(points));
  TableColumns table;
  {
    py::gil_scoped_release release;
    table = command == Command::Sweep ? SweepColumnsOf(question, CheckSignals)
                                      : RequiredColumnsOf(question, CheckSignals);
  }
  return ColumnsOf(std::move(table));
}

// The report computed with the GIL let go: it takes a while.
py::list AccuracyColumnsOutsideGil() {
  TableColumns table;
  {
    py::gil_scoped_release release;
    table = AccuracyColumns();
  }
  return ColumnsOf(std::move(table));
}

// With no base object given, pybind11 copies the values, so the array may outlive the vector.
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
  // What the program refuses with status 2, the module refuses in its words.
  py::register_exception_translator([](std::exception_ptr thrown) {
    try {
      if (thrown) {
        std::rethrow_exception(thrown);
      }
    } catch (const Refusal& refusal) {
      PyErr_SetString(PyExc_ValueError, refusal.reason.c_str());
    }
  });
  module.def(
      "sweep_columns",
      [](Values pfa, Values bw, Values rc, Values snrDb, Values d) {
        return Columns(Command::Sweep, Points(pfa, bw, rc, snrDb, {}, d));
      },
      py::arg("pfa"), py::arg("bw"), py::arg("rc"), py::arg("snr_db"), py::arg("d"));
  module.def(
      "required_columns",
      [](Values pfa, Values pd, Values bw, Values rc) {
        return Columns(Command::Required, Points(pfa, bw, rc, {}, pd, {}));
      },
      py::arg("pfa"), py::arg("pd"), py::arg("bw"), py::arg("rc"));
  module.def("accuracy_columns", AccuracyColumnsOutsideGil);
  module.def(
      "roc_series",
      [](Values pfa, Values bw, Values rc, Values snrDb, Values d, bool alongPfa) {
        const Question question = Checked(Command::Roc, Points(pfa, bw, rc, snrDb, {}, d),
                                          alongPfa ? RocAxis::Pfa : RocAxis::Snr);
        RocSeries series;
        {
          py::gil_scoped_release release;
          series = RocSeriesOf(question.points, question.chart);
        }
        return SeriesOf(series);
      },
      py::arg("pfa"), py::arg("bw"), py::arg("rc"), py::arg("snr_db"), py::arg("d"),
      py::arg("along_pfa"));
}

}  // namespace kalvestro::python
