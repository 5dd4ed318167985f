/*
 * Lays the results of one accuracy study out as a report of tables, prose and notes. A function
 * for each kind of section turns the study's rows into cells, and AccuracyReport joins the
 * sections in reading order. Nothing is measured here: the differences, ratios and extremes come
 * ready from StudyAccuracy. Cells meet their columns by position alone, so a section's column list
 * and its row lists must change together. AccuracyOutput renders the report in the format asked,
 * while AccuracyColumns splits its long form into columns of numbers and words.
 */
#include "tables/accuracy_report.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "analysis/accuracy_grids.h"
#include "analysis/accuracy_study.h"
#include "arith/outcomes.h"
#include "arith/threshold.h"
#include "formats/table_writers.h"
#include "tables/column_cells.h"

namespace kalvestro {

namespace {

// Cells: a calculation (NaN where Skipped), and a place that may not apply (NaN: nothing).
ReportCell CellOf(Calculation c) {
  return ValueOrNaN(c);
}
ReportCell Where(double v) {
  // An extreme without a p(FA), q or d of its own leaves that place empty, and AddCell passes it
  // on as a blank instead of a number.
  return std::isnan(v) ? ReportCell{} : ReportCell{v};
}

// Numbers in the report's prose.
std::string Value(double v) {
  return NumberInStyle(v, Style::Value);
}
std::string Full(double v) {
  return NumberInStyle(v, Style::Full);
}
std::string Shown(double q) {
  return NumberInStyle(q, Style::ShownQ);
}

// The columns that several tables share.
const ReportColumn kPfaColumn{"p(FA) %", "pfa", Style::Value};
// This column has no key and the next one no heading: a table that takes both gives the same q
// twice, as the window shows it and in full.
const ReportColumn kShownQColumn{"q (window)", "", Style::ShownQ};
const ReportColumn kProgramsQColumn{"", "q", Style::Full};  // for a table that names its q above
const ReportColumn kIndexColumn{"d", "d", Style::Value};
const ReportColumn kShownPRivColumn{"p(Riv.) % (window)", "", Style::ShownPercent};
const ReportColumn kPRivColumn{"p(Riv.) %", "p_riv", Style::Full};

// "q = 1.29 (p(FA) 10 %)": the q a detection section is measured at, and where it comes from.
std::string WhichQ(const DetectionAtQ& detection) {
  return "q = " + Shown(detection.q) + " (p(FA) " + Full(detection.pfa) + " %)";
}

ReportSection Introduction() {
  return {"about",
          "",
          {"KALVESTRO finds the threshold q on a 0.01 grid and takes every probability from a "
           "fixed-step rectangle-rule estimate of erf; kalvestro-table prints exactly those "
           "numbers, bit for bit what the window computes. This report measures how far they "
           "stand from the exact normal theory (erfc and its inverse from Boost.Math), on the "
           "grids named in each section. `kalvestro-table accuracy` prints it as text, or with "
           "`--format markdown` as markdown; `--format csv` or `json` gives its tables and notes "
           "as one table, a row for each, named by its section. p(FA), p(Riv.), p(D) and their "
           "differences are in percent or percentage points, Si/Ni in dB."},
          {},
          {},
          {}};
}

ReportSection ThresholdSection(const AccuracyStudy& m) {
  ReportSection section{
      "thresholds",
      "The threshold q for a p(FA)",
      {"The exact tail of q is the false-alarm rate that the window's q really gives; the exact q "
       "is the one whose tail is the p(FA) asked. The last column is the false-alarm rate given "
       "per rate asked."},
      {kPfaColumn,
       kShownQColumn,
       {"q", "q", Style::Full},
       {"exact tail of q %", "tail_of_q", Style::Value},
       {"exact q", "q_exact", Style::Value},
       {"q - exact q", "q_error", Style::Difference},
       {"tail / p(FA)", "tail_ratio", Style::Value}},
      {},
      {}};
  for (const ThresholdAccuracy& row : m.thresholdRows) {
    // q fills two cells, the first in the window's style and the second in full; leaving one out
    // would shift the later cells under the wrong headings.
    section.rows.push_back(
        {row.pfa, row.q, row.q, row.tailOfQ, row.exactQ, row.qError, row.tailRatio});
  }
  return section;
}

// The exact side is taken at row.exactQ, so the error holds the threshold's part as well as the
// estimate's. DetectionSection keeps one q on both sides, so the errors of the two tables measure
// different things.
ReportSection AskedSection(const AccuracyStudy& m) {
  ReportSection section{
      "asked",
      "What a user gets: p(Riv.) for the p(FA) asked against the exact p(D)",
      {"p(Riv.) is the window's, at its q for the p(FA) asked; the exact p(D) is taken at the "
       "exact q of that p(FA), the threshold the theory sets. Their difference is all that a "
       "user's p(Riv.) is off by: the q's 0.01 grid, the q of " +
       Shown(m.thresholds.highestQ.value) +
       " that every p(FA) below the grid's reach gets, and the erf estimate."},
      {kPfaColumn,
       kShownQColumn,
       kProgramsQColumn,
       {"exact q", "q_exact", Style::Value},
       kIndexColumn,
       kShownPRivColumn,
       kPRivColumn,
       {"exact p(D) %", "p_exact", Style::Value},
       {"p(Riv.) - exact", "p_error", Style::Difference}},
      {},
      {}};
  for (const AskedAccuracy& row : m.askedRows) {
    // Nine cells for nine columns: q and p(Riv.) each come twice, as the window shows them and in
    // full. A skipped p(Riv.) is NaN in both.
    section.rows.push_back({row.pfa, row.q, row.q, row.exactQ, row.d, CellOf(row.pRiv),
                            CellOf(row.pRiv), row.pExact, row.error});
  }
  return section;
}

ReportSection DetectionSection(const DetectionAtQ& detection) {
  // The p(FA) gives the section a name of its own, such as detection_10 for 10 %. Two detections
  // at one p(FA) would share a name, and csv and json tell the sections apart by it.
  ReportSection section{"detection_" + Full(detection.pfa),
                        "p(Riv.) against the exact p(D) at " + WhichQ(detection),
                        {"Both sides use the window's q = " + Full(detection.q) +
                         ", so the difference is the erf estimate's own."},
                        {{"", "pfa", Style::Value},
                         kProgramsQColumn,
                         kIndexColumn,
                         kShownPRivColumn,
                         kPRivColumn,
                         {"exact p(D) at q %", "p_exact_at_q", Style::Value},
                         {"p(Riv.) - exact", "p_error_at_q", Style::Difference}},
                        {},
                        {}};
  for (const ProbabilityAccuracy& row : detection.rows) {
    // The p(FA) and q are the same in every row, but are repeated so that a row of the long form
    // can be read without the section's title.
    section.rows.push_back({detection.pfa, detection.q, row.d, CellOf(row.pRiv), CellOf(row.pRiv),
                            row.pExactAtQ, row.errorAtQ});
  }
  return section;
}

ReportSection RequirementSection(const AccuracyStudy& m) {
  ReportSection section{
      "requirements",
      "The Si/Ni a wanted p(Riv.) needs, BW " + Full(kRequirementBw) + " Hz, RC " +
          Full(kRequirementRc) + " s",
      {"The window's answer is the smallest Si/Ni on the 0.01 dB grid whose p(Riv.) at the "
       "window's q reaches the wanted value; the exact answer is continuous, at the exact q."},
      {kPfaColumn,
       kProgramsQColumn,
       {"", "bw", Style::Full},
       {"", "rc", Style::Full},
       {"p(Riv.) wanted %", "pd", Style::Value},
       {"Si/Ni dB", "snr_db", Style::Full},
       {"", "d", Style::Full},
       {"p(Riv.) there %", "p_riv", Style::Value},
       {"exact Si/Ni dB", "snr_db_exact", Style::Value},
       {"Si/Ni - exact", "snr_db_error", Style::Difference}},
      {},
      {}};
  for (const RequirementAccuracy& row : m.requirements) {
    const Requirement& found = row.found;
    // The search's answer has a type of its own; as a Calculation it goes through CellOf, which
    // gives NaN where the search was skipped, rather than whatever snrDb holds.
    const Calculation snr{found.snr.outcome, found.snr.snrDb};
    section.rows.push_back({found.pfa, found.q, kRequirementBw, kRequirementRc, found.pd,
                            CellOf(snr), CellOf(found.d), CellOf(found.pRiv), found.snrDbExact,
                            row.error});
  }
  return section;
}

std::vector<ReportCell> MaximumRow(const std::string& measure, const std::string& grid,
                                   const Extreme& e) {
  return {measure, grid, e.value, Where(e.pfa), Where(e.q), Where(e.d)};
}

ReportSection MaximaSection(const AccuracyStudy& m) {
  const ThresholdSummary& t = m.thresholds;
  // Added to a measure's name for the rows that leave out the p(FA) pinned at the highest q, so
  // that the differences on the rest of the grid can be seen by themselves.
  const std::string belowHighestQ = " where q < " + Shown(t.highestQ.value);
  ReportSection section{"maxima",
                        "The largest differences",
                        {"Each over a grid: " + std::string(kFinePfaGridText) + " is " +
                         std::to_string(m.finePfas) + " p(FA), " + kFinePfaGridLongText + "."},
                        {{"measure", "measure", Style::Words},
                         {"over", "grid", Style::Words},
                         {"value", "value", Style::Value},
                         kPfaColumn,
                         {"q", "q", Style::Full},
                         kIndexColumn},
                        {},
                        {}};
  std::vector<std::vector<ReportCell>>& rows = section.rows;
  const std::string pfaGrid = kFinePfaGridText;
  const std::string qError = "q - exact q, largest in size";
  rows.push_back(MaximumRow(qError, pfaGrid, t.largestQError));
  rows.push_back(MaximumRow(qError + belowHighestQ, pfaGrid, t.largestQErrorBelowHighestQ));
  rows.push_back(MaximumRow("largest tail / p(FA)", pfaGrid, t.largestTailRatio));
  rows.push_back(MaximumRow("smallest tail / p(FA)", pfaGrid, t.smallestTailRatio));
  const std::string askedGrid = pfaGrid + ", " + kCoarseIndexGridText;
  const std::string asked = "p(Riv.) - exact p(D), largest in size";
  rows.push_back(MaximumRow(asked, askedGrid, m.asked.largestError));
  rows.push_back(MaximumRow(asked + belowHighestQ, askedGrid, m.asked.largestErrorBelowHighestQ));
  const std::string atQ = "p(Riv.) - exact p(D) at q, largest in size";
  for (const DetectionAtQ& detection : m.detection) {
    // Copies, because the study is const. The p(FA) is set from the detection, so that both rows
    // name the one whose q they were measured at, whatever the summary holds.
    Extreme error = detection.summary.largestErrorAtQ;
    Extreme largest = detection.summary.largestPRiv;
    error.pfa = largest.pfa = detection.pfa;
    rows.push_back(MaximumRow(atQ, kFineIndexGridText, error));
    rows.push_back(MaximumRow("largest p(Riv.)", kFineIndexGridText, largest));
  }
  // The rows above keep to one q each; this one is the largest over the distinct q that the p(FA)
  // grid gives.
  rows.push_back(MaximumRow(
      atQ, "the " + std::to_string(m.distinctQs) + " q of " + pfaGrid + ", " + kFineIndexGridText,
      m.largestErrorAtQs));
  return section;
}

ReportNote Above100Note(const DetectionAtQ& detection) {
  const DetectionSummary& s = detection.summary;
  const std::string at = "At " + WhichQ(detection) + ", p(Riv.) ";
  const std::string largest = Value(s.largestPRiv.value) + " % at d = " + Value(s.largestPRiv.d);
  // NaN means that no d was found above 100 %. It must be caught before the other sentence, which
  // would print it as the d where the passing starts.
  if (std::isnan(s.smallestDAbove100)) {
    return {at + "stays at or below 100 % up to d = 40; its largest value is " + largest + ".",
            detection.q};
  }
  return {at + "passes 100 % from d = " + Value(s.smallestDAbove100) + " on and reaches " +
              largest + "; the program reports it as computed, without clamping.",
          detection.q};
}

// The extremes are the largest in size and keep their sign, hence fabs: -12 is told as up to 12
// points. The first sentence calls all.q the pinned q, so its wording holds only while the largest
// difference lies at the highest q.
ReportNote AskedNote(const AccuracyStudy& m) {
  const Extreme& all = m.asked.largestError;
  const Extreme& below = m.asked.largestErrorBelowHighestQ;
  const AskedAccuracy& example = m.askedExample;
  return {"For the p(FA) asked, p(Riv.) stands up to " + Value(std::fabs(all.value)) +
              " percentage points from the exact p(D) at the exact q (at p(FA) " + Value(all.pfa) +
              " %, d = " + Value(all.d) + "), where q is pinned at " + Shown(all.q) +
              ": at p(FA) " + Value(example.pfa) + " % and d = " + Value(example.d) +
              " p(Riv.) is " + Value(example.pRiv.value) + " % where the theory gives " +
              Value(example.pExact) + " %. Where q is below " + Shown(m.thresholds.highestQ.value) +
              ", it stands up to " + Value(std::fabs(below.value)) + " points from it (at p(FA) " +
              Value(below.pfa) + " %, d = " + Value(below.d) + ").",
          all.q};
}

ReportSection NotesSection(const AccuracyStudy& m) {
  const ThresholdSummary& t = m.thresholds;
  // The study must hold at least one detection, since front() of an empty vector is undefined. The
  // note on d = 0 pairs m.noSignal with this one's q and p(FA), so the two must be measured at the
  // same q.
  const DetectionAtQ& first = m.detection.front();
  ReportSection section{"notes", "What a user must know", {}, {}, {}, {}};
  std::vector<ReportNote>& notes = section.notes;
  // With q pinned, its exact tail stays the same, so tail / p(FA) grows as the p(FA) asked falls:
  // half the p(FA) doubles the ratio.
  notes.push_back(
      {"Every p(FA) of the grid from " + Value(t.highestQ.pfa) + " % up to " +
           Value(t.largestPfaAtHighestQ) + " % gives the same q, " + Shown(t.highestQ.value) +
           " (" + Full(t.highestQ.value) +
           "): no candidate up to 3 has an estimated tail that small, and the search stops past "
           "3. That q's exact false-alarm rate is " +
           Value(t.highestQTail) + " %, so a smaller p(FA) asked is not met: at " +
           Value(t.largestTailRatio.pfa) + " % it is " + Value(t.largestTailRatio.value) +
           " times the rate asked.",
       t.highestQ.value});
  notes.push_back({"No accepted p(FA) gives q = 0: the largest, " + Value(t.lowestQ.pfa) +
                       " %, gives q = " + Shown(t.lowestQ.value) + ".",
                   t.lowestQ.value});
  notes.push_back(AskedNote(m));
  notes.push_back({"At d = 0, p(Riv.) is the window's own estimate of the tail above q: " +
                       Value(m.noSignal.pRiv.value) + " % at q = " + Shown(first.q) +
                       ", where the exact tail is " + Value(m.noSignal.pExactAtQ) +
                       " % and the p(FA) asked " + Full(first.pfa) + " %.",
                   first.q});
  for (const DetectionAtQ& detection : m.detection) {
    notes.push_back(Above100Note(detection));
  }
  // The other notes carry the q they speak of; this one is about the range of d, so it carries
  // kNaN.
  notes.push_back(
      {"p(Riv.) is computed only for 0 <= d <= 40; outside that range the window shows nothing, "
       "and kalvestro-table leaves the value out (" +
           std::string(kBlankCell) + " in text and markdown, an empty csv field, null in json).",
       kNaN});
  return section;
}

// A column of the long form holds words when any of its cells does.
bool HoldsWords(const LongForm& form, std::size_t column) {
  // The rows are searched until a word turns up, as a column may begin with empty cells. One
  // without words, even a wholly empty one, counts as numbers.
  return std::any_of(form.rows.begin(), form.rows.end(), [column](const auto& row) {
    return std::holds_alternative<std::string>(row[column]);
  });
}

// Full and Words append to different lists, so a column must not get both kinds, or its entries
// would no longer keep step with the rows. Blank suits either, going by the column's words flag.
void AddCell(ColumnCells& cells, const ReportCell& cell) {
  if (const auto* number = std::get_if<double>(&cell)) {
    cells.Full(*number);
  } else if (const auto* words = std::get_if<std::string>(&cell)) {
    cells.Words(*words);
  } else {
    cells.Blank();
  }
}

}  // namespace

// One study feeds all the sections, so the tables and the notes quote the same numbers. The
// detection sections follow the study's own order.
Report AccuracyReport() {
  const AccuracyStudy m = StudyAccuracy();
  Report report{"Accuracy of KALVESTRO's numbers against the exact normal theory", {}};
  report.sections.push_back(Introduction());
  report.sections.push_back(ThresholdSection(m));
  report.sections.push_back(AskedSection(m));
  for (const DetectionAtQ& detection : m.detection) {
    report.sections.push_back(DetectionSection(detection));
  }
  report.sections.push_back(RequirementSection(m));
  report.sections.push_back(MaximaSection(m));
  report.sections.push_back(NotesSection(m));
  return report;
}

std::string AccuracyOutput(const Question& request) {
  return RenderedReport(AccuracyReport(), request.format);
}

TableColumns AccuracyColumns() {
  const LongForm form = LongFormOf(AccuracyReport());
  TableColumns table;
  for (std::size_t c = 0; c < form.keys.size(); ++c) {
    // Whether a column holds words must be settled before any cell is added, because Blank goes by
    // it. The column starts as whole, and the first number that is missing or not an integer ends
    // that.
    table.columns.push_back({form.keys[c], HoldsWords(form, c), {}, true, {}, {}});
  }
  ColumnCells cells(table);
  for (const std::vector<ReportCell>& row : form.rows) {
    // Each row needs its Clear: without it the next cell would go past the last column.
    cells.Clear();
    for (const ReportCell& cell : row) {
      AddCell(cells, cell);
    }
  }
  return table;
}

}  // namespace kalvestro
