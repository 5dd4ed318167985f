/*
 * Turns one run of the accuracy measurement into a finished report in the format the request
 * names. MeasureAccuracy supplies the figures; the code here picks, words and formats them. Each
 * section builder takes what it needs of that result and returns a ReportSection, and
 * AccuracyOutput collects these in reading order and hands them to RenderedReport. Table cells go
 * through Notation, which holds the one choice between rounded text for people and full text for
 * programs. Titles and notes use the free text helpers instead, so their wording and digits are
 * the same in every format.
 */
#include "cli/accuracy_report.h"

#include <cmath>

#include "analysis/accuracy.h"
#include "cli/number_text.h"
#include "cli/report.h"
#include "text/display_patterns.h"

namespace kalvestro {

namespace {

// Significant digits for people: values, and differences between values.
constexpr int kValueDigits = 6;
// Applied only to output for people; full output ignores both digit counts.
constexpr int kDifferenceDigits = 3;

// Renders the report's numbers in full for programs or rounded for people.
class Notation {
 public:
  explicit Notation(bool forPeople) : forPeople_(forPeople) {}

  bool ForPeople() const { return forPeople_; }
  Cell Value(double v) const { return Number(v, kValueDigits); }
  Cell Difference(double v) const { return Number(v, kDifferenceDigits); }
  // The value is read only when the outcome is Computed. Any other outcome becomes a cell without
  // a value, so a leftover number in c.value can't pass for a result.
  Cell Value(Calculation c) const {
    return c.outcome == CalcOutcome::Computed ? Value(c.value) : NumberCell(std::nullopt);
  }
  // A cell that does not apply to its row: blank for people, null for programs.
  Cell None() const {
    // An empty string is still a value, unlike nullopt: it keeps "does not apply" apart from
    // "could not be computed" for people.
    return NumberCell(forPeople_ ? std::optional<std::string>("") : std::nullopt);
  }

 private:
  Cell Number(double v, int digits) const {
    return NumberCell(forPeople_ ? RoundedText(v, digits) : FullText(v));
  }
  bool forPeople_;
};

// Prose has no cell to leave empty, so a missing number must become a word. Value, ShownQ and Full
// all end here, which lets their results be joined into sentences unchecked.
std::string Text(std::optional<std::string> text) {
  return text.value_or("n/a");
}
// Rounds whatever the format, unlike Notation::Value, which inside its class hides this function.
std::string Value(double v) {
  return Text(RoundedText(v, kValueDigits));
}
std::string ShownQ(double q) {
  return Text(ShownText(q, kThresholdPattern));
}
std::string Full(double v) {
  return Text(FullText(v));
}

// For people, a value's columns start with the window's display of it; programs get it in full.
void AddShown(std::vector<Column>& columns, std::vector<Cell>& row, const Notation& notation,
              const char* heading, std::optional<std::string> shown) {
  // Heading and cell are added together, so the two vectors stay the same length. Call it when
  // both have reached the same column, or later cells land under the wrong headings. The column's
  // second name is empty because programs never get this column.
  if (notation.ForPeople()) {
    columns.push_back({heading, ""});
    row.push_back(NumberCell(std::move(shown)));
  }
}

// The grid step and the description of the method are fixed text, not read from the measurement,
// so a change to either must be repeated here by hand.
ReportSection Introduction() {
  return {
      "about",
      "",
      {"KALVESTRO finds the threshold q on a 0.01 grid and takes every probability from a "
       "fixed-step rectangle-rule estimate of erf; kalvestro-table prints exactly those "
       "numbers, bit for bit what the window computes. This report measures how far they "
       "stand from the exact normal theory (erfc and its inverse from Boost.Math), on the grids "
       "named in each section. It is the output of `kalvestro-table accuracy --format "
       "markdown`; p(FA), p(Riv.), p(D) and their differences are in percent or percentage "
       "points, Si/Ni in dB."},
      std::nullopt,
      {}};
}

ReportSection ThresholdSection(const AccuracyReport& report, const Notation& n) {
  ReportSection section{
      "thresholds",
      "The threshold q for a p(FA)",
      {"The exact tail of q is the false-alarm rate that the window's q really gives; the exact q "
       "is the one whose tail is the p(FA) asked. The last column is the false-alarm rate given "
       "per rate asked."},
      Table{},
      {}};
  // Headings are rebuilt with every row because AddShown adds a heading and its cell in one go. A
  // row has seven columns for people (one, the window's q, then five) and six for programs.
  for (const ThresholdAccuracy& row : report.thresholds) {
    std::vector<Column> columns{{"p(FA) %", "pfa"}};
    std::vector<Cell> cells{n.Value(row.pfa)};
    AddShown(columns, cells, n, "q (window)", ShownText(row.q, kThresholdPattern));
    columns.insert(columns.end(), {{"q", "q"},
                                   {"exact tail of q %", "tail_of_q"},
                                   {"exact q", "q_exact"},
                                   {"q - exact q", "q_error"},
                                   {"tail / p(FA)", "tail_ratio"}});
    // The order must match the headings just above. q is written in full even for people, since
    // the column before it already shows them the window's rounded form.
    cells.insert(cells.end(),
                 {NumberCell(FullText(row.q)), n.Value(row.tailOfQ), n.Value(row.exactQ),
                  n.Difference(row.qError), n.Value(row.tailRatio)});
    // Each pass assigns the same headings again; with no threshold rows the table would have no
    // headings either.
    section.table->columns = columns;
    section.table->rows.push_back(cells);
  }
  return section;
}

// "q = 1.29 (p(FA) 10 %)": the q a detection section is measured at, and where it comes from.
std::string WhichQ(const DetectionAccuracy& detection) {
  return "q = " + ShownQ(detection.q) + " (p(FA) " + Full(detection.pfa) + " %)";
}

std::string DetectionTitle(const DetectionAccuracy& detection) {
  return "p(Riv.) against the exact p(D) at " + WhichQ(detection);
}

ReportSection DetectionSection(const DetectionAccuracy& detection, const Notation& n) {
  // The section's key carries the p(FA), so a p(FA) of 10 gives "detection_10". Two detections
  // with the same p(FA) would share a key.
  ReportSection section{"detection_" + Full(detection.pfa),
                        DetectionTitle(detection),
                        {"Both sides use the window's q = " + Full(detection.q) +
                         ", so the difference is the erf estimate's own."},
                        Table{},
                        {}};
  for (const ProbabilityAccuracy& row : detection.rows) {
    std::vector<Column> columns{{"d", "d"}};
    std::vector<Cell> cells{n.Value(row.d)};
    AddShown(columns, cells, n, "p(Riv.) % (window)", ShownText(row.pRiv, kPercentPattern));
    columns.insert(
        columns.end(),
        {{"p(Riv.) %", "p_riv"}, {"exact p(D) %", "p_exact"}, {"p(Riv.) - exact", "error"}});
    cells.insert(cells.end(),
                 {NumberCell(FullText(row.pRiv)), n.Value(row.pExact), n.Difference(row.error)});
    section.table->columns = columns;
    section.table->rows.push_back(cells);
  }
  return section;
}

ReportSection RequirementSection(const AccuracyReport& report, const Notation& n) {
  // No column here depends on the format, so the headings are set once, before any row, and stand
  // even if there are no rows.
  ReportSection section{
      "requirements",
      "The Si/Ni a wanted p(Riv.) needs, BW " + Full(report.requirementBw) + " Hz, RC " +
          Full(report.requirementRc) + " s",
      {"The window's answer is the smallest Si/Ni on the 0.01 dB grid whose p(Riv.) at the "
       "window's q reaches the wanted value; the exact answer is continuous, at the exact q."},
      Table{{{"p(FA) %", "pfa"},
             {"p(Riv.) wanted %", "pd"},
             {"Si/Ni dB", "snr_db"},
             {"p(Riv.) there %", "p_riv"},
             {"exact Si/Ni dB", "snr_db_exact"},
             {"Si/Ni - exact", "error"}},
            {}},
      {}};
  for (const RequirementAccuracy& row : report.requirements) {
    const Requirement& found = row.found;
    // Repacked as a Calculation so that the outcome travels with the number and FullText can tell
    // an Si/Ni that was found from one that was not.
    const Calculation snr{found.snr.outcome, found.snr.snrDb};
    section.table->rows.push_back({n.Value(found.pfa), n.Value(found.pd), NumberCell(FullText(snr)),
                                   n.Value(found.pRiv), n.Value(found.snrDbExact),
                                   n.Difference(row.error)});
  }
  return section;
}

struct MaximumRow {
  std::string measure;
  double value;
  double pfa, q, d;  // where it was found; NaN where it does not apply
};

ReportSection MaximaSection(const AccuracyReport& report, const Notation& n) {
  const ThresholdSummary& t = report.thresholdSummary;
  // NaN marks a place that does not apply. It never compares equal to itself, so the test further
  // down must be std::isnan and not ==.
  const double none = std::nan("");
  const std::string pfaGrid = " (p(FA) 0.01 to 49.5 in steps of 0.01)";
  // The fields are measure, value, p(FA), q, d. For thresholds the position of an extreme is a
  // p(FA), so "at" goes third; for detections it is a d and goes last.
  std::vector<MaximumRow> rows = {
      {"q - exact q, largest in size" + pfaGrid, t.largestQError.value, t.largestQError.at, none,
       none},
      {"q - exact q, largest in size where q is below " + ShownQ(t.lowestPfaQ) + pfaGrid,
       t.largestQErrorFound.value, t.largestQErrorFound.at, none, none},
      {"largest tail / p(FA)" + pfaGrid, t.largestTailRatio.value, t.largestTailRatio.at, none,
       none},
      {"smallest tail / p(FA)" + pfaGrid, t.smallestTailRatio.value, t.smallestTailRatio.at, none,
       none},
  };
  const std::string dGrid = " (d 0 to 40 in steps of 0.01)";
  // Two rows for each detection, between the four threshold rows and the overall one: two
  // detections make 4 + 2 * 2 + 1 = 9 rows.
  for (const DetectionAccuracy& detection : report.detection) {
    const std::string at = " at q = " + ShownQ(detection.q);
    rows.push_back({"p(Riv.) - exact p(D), largest in size" + at + dGrid,
                    detection.largestError.value, detection.pfa, detection.q,
                    detection.largestError.at});
    rows.push_back({"largest p(Riv.)" + at + dGrid, detection.largestPRiv.value, detection.pfa,
                    detection.q, detection.largestPRiv.at});
  }
  // Several p(FA) can share one q, so this row names the q where the extreme was found and leaves
  // the p(FA) out.
  rows.push_back({"p(Riv.) - exact p(D), largest in size over all " +
                      std::to_string(report.distinctQs) + " q of the p(FA) grid" + dGrid,
                  report.overallError.value, none, report.overallErrorQ, report.overallError.at});

  ReportSection section{
      "maxima",
      "The largest differences",
      {},
      Table{
          {{"measure", "measure"}, {"value", "value"}, {"p(FA) %", "pfa"}, {"q", "q"}, {"d", "d"}},
          {}},
      {}};
  const auto where = [&n](double v) { return std::isnan(v) ? n.None() : n.Value(v); };
  for (const MaximumRow& row : rows) {
    // Handled apart from the other positions because q is written in full, where the lambda would
    // round it for people.
    const Cell q = std::isnan(row.q) ? n.None() : NumberCell(FullText(row.q));
    section.table->rows.push_back(
        {WordsCell(row.measure), n.Value(row.value), where(row.pfa), q, where(row.d)});
  }
  return section;
}

std::string Above100Note(const DetectionAccuracy& detection) {
  const std::string at = "At " + WhichQ(detection) + ", p(Riv.) ";
  const std::string largest =
      Value(detection.largestPRiv.value) + " % at d = " + Value(detection.largestPRiv.at);
  // NaN here means that no d took p(Riv.) above 100 %, so there is no starting point to name and
  // only the largest value is given.
  if (std::isnan(detection.firstDAbove100)) {
    return at + "stays at or below 100 % up to d = 40; its largest value is " + largest + ".";
  }
  return at + "passes 100 % from d = " + Value(detection.firstDAbove100) + " on and reaches " +
         largest + "; the program reports it as computed, without clamping.";
}

// Needs at least one detection with at least one row, as front() on an empty vector is undefined.
// The first row must also be the one at d = 0, because the third note describes it as such.
ReportSection NotesSection(const AccuracyReport& report) {
  const ThresholdSummary& t = report.thresholdSummary;
  const DetectionAccuracy& first = report.detection.front();
  const ProbabilityAccuracy& atZero = first.rows.front();
  std::vector<std::string> notes = {
      "Every p(FA) from 0.01 % up to " + Value(t.largestPfaAtLowestPfaQ) +
          " % on the 0.01 % grid gives the same q, " + ShownQ(t.lowestPfaQ) + " (" +
          Full(t.lowestPfaQ) +
          "): no candidate up to 3 has an estimated tail that small, and the search stops past "
          "3. That q's exact false-alarm rate is " +
          Value(t.lowestPfaTail) + " %, so a smaller p(FA) asked is not met: at " +
          Value(t.largestTailRatio.at) + " % it is " + Value(t.largestTailRatio.value) +
          " times the rate asked.",
      "No accepted p(FA) gives q = 0: the largest, 49.5 %, gives q = " + ShownQ(t.smallestQ) + ".",
      "At d = 0, p(Riv.) is the window's own estimate of the tail above q: " +
          Value(atZero.pRiv.value) + " % at q = " + ShownQ(first.q) + ", where the exact tail is " +
          Value(atZero.pExact) + " % and the p(FA) asked " + Full(first.pfa) + " %.",
  };
  // One note per detection, in the order of the detection sections, so each can be matched to its
  // table by q and p(FA).
  for (const DetectionAccuracy& detection : report.detection) {
    notes.push_back(Above100Note(detection));
  }
  notes.push_back(
      "p(Riv.) is computed only for 0 <= d <= 40; outside that range the window shows nothing, "
      "and kalvestro-table leaves the value out (n/a in text and markdown, an empty csv field, "
      "null in json).");
  return {"notes", "What a user must know", {}, std::nullopt, notes};
}

}  // namespace

// Measures once and builds every section from that result, so tables, maxima and notes cannot
// disagree. The order of the calls is the order of the sections in the report.
std::string AccuracyOutput(const Request& request) {
  const AccuracyReport measured = MeasureAccuracy();
  const Notation notation(ForPeople(request.format));
  Report report{"Accuracy of KALVESTRO's numbers against the exact normal theory", {}};
  report.sections.push_back(Introduction());
  report.sections.push_back(ThresholdSection(measured, notation));
  for (const DetectionAccuracy& detection : measured.detection) {
    report.sections.push_back(DetectionSection(detection, notation));
  }
  report.sections.push_back(RequirementSection(measured, notation));
  report.sections.push_back(MaximaSection(measured, notation));
  report.sections.push_back(NotesSection(measured));
  // The same format chose the notation above; rendering with another could put rounded numbers
  // into output meant for programs.
  return RenderedReport(report, request.format);
}

}  // namespace kalvestro
