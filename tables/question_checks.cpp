#include "tables/question_checks.h"

#include <algorithm>
#include <array>
#include <limits>

#include "arith/detection_index.h"
#include "arith/detection_terms.h"
#include "arith/threshold.h"
#include "chart/roc_picture.h"
#include "chart/roc_series.h"
#include "tables/limits.h"
#include "text/byte_text.h"
#include "text/number_text.h"

namespace kalvestro {

namespace {

std::string NumberText(double value) {
  return FullText(value).value_or("");
}

// What a list's values must be: "" for a value taken, else what follows "VALUE is" in the refusal.
std::string PfaBounds(double pfa) {
  return SearchTakesPfa(pfa) ? "" : "outside 0 < p(FA) <= " + NumberText(kLargestPfa);
}

std::string PdBounds(double pd) {
  return pd > 0 && pd <= kLargestPd ? "" : "outside 0 < p(Riv.) <= " + NumberText(kLargestPd);
}

// BW and RC: at 0 the window gives no d, and below it a d whose p(Riv.) it leaves blank.
std::string PositiveBounds(double value) {
  return value > 0 ? "" : "not above 0, where the window gives a p(Riv.)";
}

std::string IndexBounds(double d) {
  return IndexInRange(d) ? ""
                         : "outside " + NumberText(kLowestD) + " <= d <= " + NumberText(kHighestD) +
                               ", where the window gives a p(Riv.)";
}

std::string AnyBounds(double) {
  return "";
}

using Bounds = std::string (*)(double value);

Bounds BoundsOf(std::string_view option) {
  static const std::array<std::pair<std::string_view, Bounds>, 5> kBounds = {{
      {"pfa", PfaBounds},
      {"pd", PdBounds},
      {"bw", PositiveBounds},
      {"rc", PositiveBounds},
      {"d", IndexBounds},
  }};
  for (const auto& [name, bounds] : kBounds) {
    if (name == option) {
      return bounds;
    }
  }
  return AnyBounds;
}

// The lists of the points in the order the program reads and names them.
std::array<std::pair<const char*, const std::vector<double>*>, 6> ListsOf(const PointGrid& points) {
  return {{{"pfa", &points.pfas},
           {"pd", &points.pds},
           {"bw", &points.bws},
           {"rc", &points.rcs},
           {"snr", &points.snrDb},
           {"d", &points.ds}}};
}

const std::vector<double>& ListNamed(const PointGrid& points, std::string_view option) {
  for (const auto& [name, list] : ListsOf(points)) {
    if (name == option) {
      return *list;
    }
  }
  return points.ds;
}

// What each command needs, in the order a refusal names the first missing.
const std::vector<std::string>& NeededBy(Command command) {
  static const std::vector<std::string> kPoint = {"pfa", "bw", "rc", "snr"};
  static const std::vector<std::string> kRequired = {"pfa", "pd", "bw", "rc"};
  static const std::vector<std::string> kNone;
  switch (command) {
    case Command::Detection:
    case Command::Sweep:
      return kPoint;
    case Command::Required:
      return kRequired;
    case Command::Roc:
    case Command::Accuracy:
      break;
  }
  return kNone;
}

bool ReplacedByIndex(std::string_view option) {
  return option == "bw" || option == "rc" || option == "snr";
}

void CheckGiven(const PointGrid& points, const std::vector<const char*>& names,
                const std::string& why, const Asker& asker) {
  for (const char* name : names) {
    if (ListNamed(points, name).empty()) {
      RefuseOption(name, "missing; " + why, asker.naming);
    }
  }
}

std::string TextOf(const Asker& asker, std::string_view option) {
  return Quoted(asker.text ? asker.text(option) : std::string());
}

void CheckAlongSnr(const PointGrid& points, const Asker& asker) {
  const OptionNaming name = asker.naming;
  if (!points.ds.empty()) {
    RefuseOption("d",
                 "roc along Si/Ni takes " + name("bw") + " " + name("rc") + " " + name("snr") +
                     "; " + name("x") + " pfa draws a curve per d",
                 name);
  }
  CheckGiven(points, {"pfa", "bw", "rc", "snr"}, "roc along Si/Ni needs it", asker);
  const auto [min, max] = std::minmax_element(points.snrDb.begin(), points.snrDb.end());
  if (*min == *max) {
    RefuseOption("snr",
                 TextOf(asker, "snr") + " is one Si/Ni; a chart needs FROM:TO:STEP of two or more",
                 name);
  }
  if (!FitsChartAxis(*min, *max)) {
    RefuseOption("snr",
                 TextOf(asker, "snr") +
                     " spans too narrow or too wide a range for a chart axis (ticks of at most 15 "
                     "digits, 9 of them decimals)",
                 name);
  }
}

// Along p(FA) without p(FA) given: 0.01 % to 1 % in steps of 0.001, then to 49.5 % in steps of
// 0.01, fine enough to show each step of the window's q.
struct PfaStretch {
  int first;
  int last;
  double per;  // the p(FA) are first / per, ..., last / per
};
constexpr std::array<PfaStretch, 2> kDefaultPfas = {{{10, 1000, 1000}, {101, 4950, 100}}};

std::vector<double> DefaultPfas() {
  std::vector<double> pfas;
  for (const PfaStretch& stretch : kDefaultPfas) {
    for (int k = stretch.first; k <= stretch.last; ++k) {
      // A correctly rounded quotient: the double nearest the decimal.
      pfas.push_back(k / stretch.per);
    }
  }
  return pfas;
}

void CheckAlongPfa(PointGrid& points, const Asker& asker) {
  if (points.ds.empty()) {
    CheckGiven(points, {"bw", "rc", "snr"}, "roc along p(FA) needs it or " + asker.naming("d"),
               asker);
  }
  if (points.pfas.empty()) {
    points.pfas = DefaultPfas();
  } else if (std::adjacent_find(points.pfas.begin(), points.pfas.end(), std::not_equal_to<>()) ==
             points.pfas.end()) {
    RefuseOption("pfa",
                 TextOf(asker, "pfa") + " is one p(FA); a chart along p(FA) needs two or more",
                 asker.naming);
  }
}

// The input with the most values names the refusal of too many curves.
void CheckCurves(const Question& question, const Asker& asker) {
  const PointGrid& points = question.points;
  const std::size_t curves = RocCurveCount(points, question.chart.x);
  if (curves <= kMostChartCurves) {
    return;
  }
  std::vector<std::pair<const char*, std::size_t>> inputs;
  if (question.chart.x == RocAxis::Snr) {
    inputs = {{"pfa", points.pfas.size()}, {"bw", points.bws.size()}, {"rc", points.rcs.size()}};
  } else if (ByIndex(points)) {
    inputs = {{"d", points.ds.size()}};
  } else {
    inputs = {{"snr", points.snrDb.size()}, {"bw", points.bws.size()}, {"rc", points.rcs.size()}};
  }
  const auto most = std::max_element(inputs.begin(), inputs.end(),
                                     [](auto a, auto b) { return a.second < b.second; });
  RefuseOption(
      most->first,
      std::to_string(curves) + " curves; a chart shows at most " + std::to_string(kMostChartCurves),
      asker.naming);
}

}  // namespace

std::size_t RowCount(const PointGrid& points) {
  std::size_t rows = 1;
  for (const auto& [name, list] : ListsOf(points)) {
    if (list->empty()) {
      continue;
    }
    if (rows > std::numeric_limits<std::size_t>::max() / list->size()) {
      return std::numeric_limits<std::size_t>::max();
    }
    rows *= list->size();
  }
  return rows;
}

void CheckBesideIndex(std::string_view option, bool byIndex, const Asker& asker) {
  if (byIndex && ReplacedByIndex(option)) {
    const OptionNaming name = asker.naming;
    RefuseOption(option,
                 "give either " + name("d") + " or " + name("bw") + ", " + name("rc") + " and " +
                     name("snr"),
                 name);
  }
}

void CheckNeeded(Command command, bool byIndex,
                 const std::function<bool(std::string_view option)>& given, const Asker& asker) {
  for (const std::string& name : NeededBy(command)) {
    if (!(byIndex && ReplacedByIndex(name)) && !given(name)) {
      RefuseOption(name, std::string("missing; ") + CommandName(command) + " needs it",
                   asker.naming);
    }
  }
}

void CheckValues(std::string_view option, const std::vector<double>& values, const Asker& asker,
                 const std::string& hint) {
  const Bounds bounds = BoundsOf(option);
  for (double value : values) {
    if (const std::string outside = bounds(value); !outside.empty()) {
      RefuseOption(option, NumberText(value) + " is " + outside + hint, asker.naming);
    }
  }
}

// Each p(FA) repeats every other list: the limit is on the rows, not on one list alone.
void CheckRowCount(const PointGrid& points, const Asker& asker) {
  if (RowCount(points) <= kMaxRows) {
    return;
  }
  std::vector<std::string> fields;
  std::string names;
  std::string sizes;
  for (const auto& [name, list] : ListsOf(points)) {
    if (!list->empty()) {
      fields.emplace_back(name);
      names += (names.empty() ? "" : ", ") + asker.naming(name);
      sizes += (sizes.empty() ? "" : " x ") + std::to_string(list->size());
    }
  }
  Refuse(std::move(fields),
         names + ": " + sizes + " values give more than " + std::to_string(kMaxRows) + " rows");
}

// d grows with Si/Ni, BW and RC, all of them positive: a Si/Ni whose d passes the largest double
// at the smallest BW and RC given leaves every row it is in blank.
void CheckIndicesFinite(const PointGrid& points, const Asker& asker) {
  if (points.snrDb.empty() || points.bws.empty() || points.rcs.empty()) {
    return;
  }
  const double snr = *std::max_element(points.snrDb.begin(), points.snrDb.end());
  const double bw = *std::min_element(points.bws.begin(), points.bws.end());
  const double rc = *std::min_element(points.rcs.begin(), points.rcs.end());
  // The core skips a d that is not finite. At 0 dB d is 2 * BW * RC: past the largest number
  // there, it is past it at every Si/Ni, and BW and RC are to blame.
  if (DetectionIndex(bw, rc, 0).outcome != CalcOutcome::Computed) {
    Refuse({"bw", "rc"}, asker.naming("bw") + ", " + asker.naming("rc") + ": BW " + NumberText(bw) +
                             " and RC " + NumberText(rc) +
                             " give a d past the largest number at every Si/Ni");
  }
  if (DetectionIndex(bw, rc, snr).outcome != CalcOutcome::Computed) {
    RefuseOption("snr",
                 NumberText(snr) + " gives a d past the largest number at every BW and RC given",
                 asker.naming);
  }
}

void CheckChart(Question& question, const Asker& asker) {
  if (question.chart.x == RocAxis::Snr) {
    CheckAlongSnr(question.points, asker);
  } else {
    CheckAlongPfa(question.points, asker);
  }
  CheckCurves(question, asker);
}

void CheckQuestion(Question& question, const Asker& asker) {
  PointGrid& points = question.points;
  for (const auto& [name, list] : ListsOf(points)) {
    if (!list->empty()) {
      CheckBesideIndex(name, ByIndex(points), asker);
    }
  }
  CheckNeeded(
      question.command, ByIndex(points),
      [&points](std::string_view option) { return !ListNamed(points, option).empty(); }, asker);
  for (const auto& [name, list] : ListsOf(points)) {
    CheckValues(name, *list, asker);
  }
  CheckRowCount(points, asker);
  CheckIndicesFinite(points, asker);
  if (question.command == Command::Roc) {
    CheckChart(question, asker);
  }
}

}  // namespace kalvestro
