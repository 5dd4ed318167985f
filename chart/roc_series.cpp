#include "chart/roc_series.h"

#include <algorithm>
#include <span>

#include "analysis/detection_curve.h"
#include "analysis/detection_indices.h"
#include "arith/detection_index.h"
#include "arith/outcomes.h"
#include "arith/threshold.h"
#include "text/number_text.h"

namespace kalvestro {

namespace {

constexpr const char* kYTitle = "p(Riv.) %";

// One input of the chart: how it is named in a label or the title, and its values.
struct Input {
  const char* name;
  const char* unit;
  // Not owned: points into the caller's PointGrid, which must outlive the Input.
  const std::vector<double>* values;
};

// The unit brings its own leading space, so a d, which has no unit, reads "d 4" and a bandwidth
// "BW 1000 Hz". A value without a text leaves just the name and unit.
std::string Named(const Input& input, double value) {
  return std::string(input.name) + " " + FullText(value).value_or("") + input.unit;
}

// The inputs that tell the curves apart go in their labels, the others in the title. With one
// curve the first input labels it.
struct Naming {
  // Parallel to the inputs given to NamingOf; LabelOf must get them in that same order.
  std::vector<bool> inLabel;
  std::string title;
};

Naming NamingOf(const std::vector<Input>& inputs, const std::string& base) {
  Naming naming{std::vector<bool>(inputs.size()), base};
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    naming.inLabel[i] = inputs[i].values->size() > 1;
  }
  if (!inputs.empty() &&
      std::none_of(naming.inLabel.begin(), naming.inLabel.end(), [](bool b) { return b; })) {
    naming.inLabel[0] = true;
  }
  // An input without values (a question tables/ would refuse) names nothing: its curves are none.
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    if (!naming.inLabel[i] && !inputs[i].values->empty()) {
      naming.title += ", " + Named(inputs[i], inputs[i].values->front());
    }
  }
  return naming;
}

// Every combination of the inputs' values, the last input varying fastest, as indices.
std::vector<std::vector<std::size_t>> Combinations(const std::vector<Input>& inputs) {
  // Starts from one empty combination, since each round extends what is there: from an empty list
  // nothing would grow. Inputs of 2 and 3 values give {0,0}, {0,1}, {0,2}, {1,0}, {1,1}, {1,2}; an
  // input without values leaves none.
  std::vector<std::vector<std::size_t>> combinations = {{}};
  for (const Input& input : inputs) {
    std::vector<std::vector<std::size_t>> longer;
    for (const auto& combination : combinations) {
      for (std::size_t k = 0; k < input.values->size(); ++k) {
        longer.push_back(combination);
        longer.back().push_back(k);
      }
    }
    combinations = std::move(longer);
  }
  return combinations;
}

std::string LabelOf(const std::vector<Input>& inputs, const Naming& naming,
                    const std::vector<std::size_t>& combination) {
  std::string label;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    if (naming.inLabel[i]) {
      label += (label.empty() ? "" : ", ") + Named(inputs[i], (*inputs[i].values)[combination[i]]);
    }
  }
  return label;
}

void AddPair(RocSeries& series, const std::string& label, const std::vector<double>& x,
             std::vector<double> window, std::vector<double> exact) {
  // Read before the two pushes, while the count is even: 0, 2, 4 curves give colours 0, 1, 2.
  const std::size_t colour = series.curves.size() / 2;
  series.curves.push_back({label, colour, false, x, std::move(window)});
  series.curves.push_back({label, colour, true, x, std::move(exact)});
}

// Along Si/Ni: a curve per p(FA), BW and RC.
RocSeries AlongSnr(const PointGrid& points) {
  const std::vector<Input> inputs = {
      {"p(FA)", " %", &points.pfas}, {"BW", " Hz", &points.bws}, {"RC", " s", &points.rcs}};
  const Naming naming = NamingOf(inputs, "p(Riv.) against Si/Ni");
  RocSeries series{naming.title, "Si/Ni dB", kYTitle, {}};
  for (const auto& combination : Combinations(inputs)) {
    const double pfa = points.pfas[combination[0]];
    const double bw = points.bws[combination[1]];
    const double rc = points.rcs[combination[2]];
    std::vector<double> d(points.snrDb.size());
    DetectionIndices(std::span(&bw, 1), std::span(&rc, 1), points.snrDb, d);
    DetectionCurve curve = DetectionAlong(ThresholdsFor(pfa), d);
    std::vector<double> window;
    for (Calculation p : curve.pRiv) {
      window.push_back(ValueOrNaN(p));
    }
    AddPair(series, LabelOf(inputs, naming, combination), points.snrDb, std::move(window),
            std::move(curve.pExact));
  }
  return series;
}

// Along p(FA): a curve per d given, or per BW, RC and Si/Ni.
RocSeries AlongPfa(const PointGrid& points) {
  const std::vector<Input> inputs = ByIndex(points)
                                        ? std::vector<Input>{{"d", "", &points.ds}}
                                        : std::vector<Input>{{"BW", " Hz", &points.bws},
                                                             {"RC", " s", &points.rcs},
                                                             {"Si/Ni", " dB", &points.snrDb}};
  const auto combinations = Combinations(inputs);
  // With one input given by index, the label names the d or the Si/Ni, the input that makes it.
  std::vector<Input> labelOrder = inputs;
  if (!ByIndex(points)) {
    // Moves the last input to the front: BW, RC, Si/Ni becomes Si/Ni, BW, RC. NamingOf falls back
    // on the first input when no input varies.
    std::rotate(labelOrder.begin(), labelOrder.end() - 1, labelOrder.end());
  }
  const Naming naming = NamingOf(labelOrder, "p(Riv.) against p(FA)");
  RocSeries series{naming.title, "p(FA) %", kYTitle, {}};

  std::vector<double> d;
  for (const auto& combination : combinations) {
    // Indices here follow the order of inputs, not of labelOrder.
    d.push_back(ByIndex(points) ? points.ds[combination[0]]
                                : ValueOrNaN(DetectionIndex(points.bws[combination[0]],
                                                            points.rcs[combination[1]],
                                                            points.snrDb[combination[2]])));
  }
  // The window's q for each p(FA) asked: its steps, and its pin below 0.1322 %, show.
  std::vector<Thresholds> thresholds;
  // Found once per p(FA) and reused by all the curves, as a threshold does not depend on d.
  for (double pfa : points.pfas) {
    thresholds.push_back(ThresholdsFor(pfa));
  }
  for (std::size_t k = 0; k < combinations.size(); ++k) {
    std::vector<double> window;
    std::vector<double> exact;
    for (const Thresholds& q : thresholds) {
      const Detection at = DetectionAt(q, d[k]);
      window.push_back(ValueOrNaN(at.pRiv));
      exact.push_back(at.pExact);
    }
    std::vector<std::size_t> labelCombination = combinations[k];
    if (!ByIndex(points)) {
      // The same rotation as labelOrder, so that each index still meets its own input: {0, 0, 1}
      // becomes {1, 0, 0}.
      std::rotate(labelCombination.begin(), labelCombination.end() - 1, labelCombination.end());
    }
    AddPair(series, LabelOf(labelOrder, naming, labelCombination), points.pfas, std::move(window),
            std::move(exact));
  }
  return series;
}

}  // namespace

// Counts pairs, not entries of RocSeries::curves, which holds twice as many. The products must
// follow the inputs listed in AlongSnr and AlongPfa: an input added there needs its factor here.
std::size_t RocCurveCount(const PointGrid& points, RocAxis x) {
  if (x == RocAxis::Snr) {
    return points.pfas.size() * points.bws.size() * points.rcs.size();
  }
  if (ByIndex(points)) {
    return points.ds.size();
  }
  return points.bws.size() * points.rcs.size() * points.snrDb.size();
}

RocSeries RocSeriesOf(const PointGrid& points, const ChartQuery& chart) {
  RocSeries series = chart.x == RocAxis::Snr ? AlongSnr(points) : AlongPfa(points);
  // An empty title means none was asked for, and the one built from the inputs stays.
  if (!chart.title.empty()) {
    series.title = chart.title;
  }
  return series;
}

}  // namespace kalvestro
