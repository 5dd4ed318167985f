// The core's one-point functions, called one point at a time as the window and kalvestro-table call
// them: what the tests compare the module with. Not part of the package.

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cmath>
#include <optional>
#include <vector>

#include "analysis/exact_theory.h"
#include "analysis/required_snr.h"
#include "arith/calc_state.h"
#include "arith/detection_index.h"
#include "arith/detection_percent.h"
#include "arith/rectangle_sum.h"
#include "arith/threshold.h"
#include "arith/threshold_grid.h"

namespace py = pybind11;

namespace kalvestro {
namespace {

std::optional<double> Shown(const Calculation& calculation) {
  if (calculation.outcome != CalcOutcome::Computed) {
    return std::nullopt;
  }
  return calculation.value;
}

// The q SearchThreshold stores, or None where it keeps the old one.
std::optional<double> SearchedThreshold(double pfa) {
  CalcState state;
  if (SearchThreshold(pfa, state) != SearchOutcome::Searched) {
    return std::nullopt;
  }
  return state.q;
}

// What the search compares with p(FA) at q, the search's own way: one running sum extended to
// q / sqrt(2), its estimate with the search's pi.
double SearchedTail(double q) {
  RectangleSum sum;
  sum.ExtendTo(q / std::sqrt(2.0));
  return TailPercent(sum.Erf(kThresholdPi));
}

// The grid the search walks, then the q it stores when no candidate qualifies.
std::vector<double> SearchGrid() {
  std::vector<double> grid;
  double q = kGridStart;
  for (; q <= kGridLast; q = NextGridPoint(q)) {
    grid.push_back(q);
  }
  grid.push_back(q);
  return grid;
}

std::optional<double> PercentAt(double q, double d) {
  CalcState state{q, d, 0};
  return Shown(DetectionPercent(state));
}

std::optional<double> Required(double q, double bw, double rc, double pd) {
  const SnrRequirement required = RequiredSnrDb(q, bw, rc, pd);
  if (required.outcome != CalcOutcome::Computed) {
    return std::nullopt;
  }
  return required.snrDb;
}

}  // namespace
}  // namespace kalvestro

PYBIND11_MODULE(kalvestro_oracle, module) {
  using namespace kalvestro;
  module.def("search_threshold", SearchedThreshold, py::arg("pfa"));
  module.def("searched_tail", SearchedTail, py::arg("q"));
  module.def("search_grid", SearchGrid);
  module.attr("largest_pfa") = kLargestPfa;
  module.def(
      "detection_index",
      [](double bw, double rc, double snrDb) { return Shown(DetectionIndex(bw, rc, snrDb)); },
      py::arg("bw"), py::arg("rc"), py::arg("snr_db"));
  module.def("detection_percent", PercentAt, py::arg("q"), py::arg("d"));
  module.def("required_snr_db", Required, py::arg("q"), py::arg("bw"), py::arg("rc"),
             py::arg("pd"));
  module.def("exact_tail_percent", ExactTailPercent, py::arg("q"));
  module.def("exact_threshold", ExactThreshold, py::arg("pfa"));
  module.def("exact_detection_percent", ExactDetectionPercent, py::arg("q"), py::arg("d"));
  module.def("exact_required_snr_db", ExactRequiredSnrDb, py::arg("pfa"), py::arg("bw"),
             py::arg("rc"), py::arg("pd"));
}
