/*
 * Writes the rows of a question's points as tables, either printed to an Output or gathered as
 * columns of data. The columns are chosen first, then each row becomes one cell per chosen field,
 * through SweepCell where Si/Ni or d is given and through RequiredCell where a p(Riv.) is wanted.
 * Both are templates, so the same cases fill printed rows (RowCells) and data columns
 * (ColumnCells). A printed table hands WriteTable a row source that can be run again from the
 * start. A single point for people goes through WriteQuantities instead, one line per quantity.
 */
#include "tables/point_tables.h"

#include <array>
#include <string>
#include <vector>

#include "analysis/point_rows.h"
#include "formats/row_cells.h"
#include "formats/table_stream.h"
#include "tables/column_cells.h"
#include "tables/question_checks.h"
#include "tables/required_note.h"
#include "tables/table_columns.h"
#include "text/display_patterns.h"
#include "text/number_text.h"

namespace kalvestro {

namespace {

// A column of the point tables: what it holds, its heading and its key.
enum class Field { Pfa, Pd, Bw, Rc, Q, QExact, Snr, SnrExact, D, DExact, PRiv, PExact, Note };

// Keeps the field that picks a row's value beside the heading and key it appears under, so that
// choosing a column brings both.
struct FieldColumn {
  Field field;
  Column column;
};

const FieldColumn kPfa{Field::Pfa, {"p(FA) %", "pfa"}};
const FieldColumn kPd{Field::Pd, {"p(Riv.) wanted %", "pd"}};
const FieldColumn kBw{Field::Bw, {"BW Hz", "bw"}};
const FieldColumn kRc{Field::Rc, {"RC s", "rc"}};
const FieldColumn kQ{Field::Q, {"q", "q"}};
const FieldColumn kQExact{Field::QExact, {"q exact", "q_exact"}};
const FieldColumn kSnr{Field::Snr, {"Si/Ni dB", "snr_db"}};
const FieldColumn kSnrExact{Field::SnrExact, {"Si/Ni dB exact", "snr_db_exact"}};
const FieldColumn kD{Field::D, {"d", "d"}};
const FieldColumn kDExact{Field::DExact, {"d exact", "d_exact"}};
// p(Riv.) stays below 1000 %, so its display, "   ##.##", is at most 9 characters ("   100.01"),
// no wider than either heading.
const FieldColumn kPRiv{Field::PRiv, {"p(Riv.) %", "p_riv", false, true}};
const FieldColumn kPExact{Field::PExact, {"p(D) exact %", "p_exact", false, true}};
// The third value marks a column of words: EmptyColumns then makes room for codes instead of
// numbers.
const FieldColumn kNote{Field::Note, {"note", "note", true}};

// Two lists in step: fields[i] fills the cell under columns[i]. Whatever is added to one must be
// added to the other at the same place, as ProbabilitiesFor also takes i for the column's place in
// the cells.
struct ChosenColumns {
  std::vector<Field> fields;
  std::vector<Column> columns;
};

ChosenColumns ColumnsOf(std::initializer_list<FieldColumn> chosen) {
  ChosenColumns columns;
  for (const FieldColumn& c : chosen) {
    columns.fields.push_back(c.field);
    columns.columns.push_back(c.column);
  }
  return columns;
}

// Every input of a row and q_exact for programs; for people, the window's columns and the inputs
// given as more than one value.
ChosenColumns SweepColumns(const PointGrid& points, bool people) {
  // Points given by d come without BW, RC and Si/Ni, which CheckQuestion refuses beside d, so
  // neither choice has those columns.
  if (ByIndex(points)) {
    return people ? ColumnsOf({kPfa, kQ, kD, kPRiv, kPExact})
                  : ColumnsOf({kPfa, kQ, kD, kPRiv, kPExact, kQExact});
  }
  if (!people) {
    // BW and RC stand here even with one value each, so a program finds the same keys however many
    // values were given.
    return ColumnsOf({kPfa, kQ, kSnr, kD, kPRiv, kPExact, kBw, kRc, kQExact});
  }
  // For people BW and RC go between q and Si/Ni: two BW and one RC give p(FA), q, BW, Si/Ni, d,
  // p(Riv.), p(D) exact. The values are counted, not compared, so 1000 given twice still brings
  // the BW column.
  ChosenColumns columns = ColumnsOf({kPfa, kQ});
  for (const auto& [given, column] :
       {std::pair{points.bws.size() > 1, kBw}, std::pair{points.rcs.size() > 1, kRc}}) {
    if (given) {
      columns.fields.push_back(column.field);
      columns.columns.push_back(column.column);
    }
  }
  const ChosenColumns rest = ColumnsOf({kSnr, kD, kPRiv, kPExact});
  columns.fields.insert(columns.fields.end(), rest.fields.begin(), rest.fields.end());
  columns.columns.insert(columns.columns.end(), rest.columns.begin(), rest.columns.end());
  return columns;
}

// Each path fills exactly one cell, the default with a blank: the calls name no column, so a
// missing one would shift the rest of the row.
template <typename Cells>
void SweepCell(Cells& cells, Field field, const SweepRow& row, bool people, bool byIndex) {
  switch (field) {
    case Field::Pfa:
      return cells.Full(row.pfa);
    case Field::Bw:
      return cells.Full(row.bw);
    case Field::Rc:
      return cells.Full(row.rc);
    case Field::Snr:
      return cells.Full(row.snrDb);
    case Field::Q:
      return people ? cells.Shown(row.q, kThresholdPattern) : cells.Full(row.q);
    case Field::QExact:
      return cells.Full(row.qExact);
    // A d given directly is an input, shown as it was given.
    case Field::D:
      return people && !byIndex ? cells.Shown(row.d, kIndexPattern) : cells.Full(row.d);
    case Field::PRiv:
      return people ? cells.Shown(row.pRiv, kPercentPattern) : cells.Full(row.pRiv);
    case Field::PExact:
      return people ? cells.Shown(row.pExact, kPercentPattern) : cells.Full(row.pExact);
    default:
      return cells.Blank();
  }
}

// The probabilities are worked out only where a cell shows them: a pass that measures the text's
// columns leaves them out, their displays never being wider than their headings.
SweepProbabilities ProbabilitiesFor(const ChosenColumns& columns, const RowCells& cells) {
  // One probability column that is not skipped decides it, as SweepRows takes a single choice for
  // the whole pass. A choice of columns with neither probability gives Left too.
  for (std::size_t i = 0; i < columns.fields.size(); ++i) {
    const Field field = columns.fields[i];
    if ((field == Field::PRiv || field == Field::PExact) && !cells.Skips(i)) {
      return SweepProbabilities::Computed;
    }
  }
  return SweepProbabilities::Left;
}

// Each run of the row source walks the points again and asks ProbabilitiesFor again, because which
// columns are skipped depends on the RowCells of that run.
void WriteSweepRows(const Question& request, Output& out, Layout layout) {
  const bool people = ForPeople(request.format);
  const ChosenColumns columns = SweepColumns(request.points, people);
  const RowSource rows = [&](RowCells& cells, const std::function<void()>& take) {
    SweepRows(
        request.points,
        [&](std::span<const SweepRow> block) {
          for (const SweepRow& row : block) {
            // The same cells serve every row, so they are cleared before the first field, and take
            // is called only once the last is filled.
            cells.Clear();
            for (Field field : columns.fields) {
              SweepCell(cells, field, row, people, ByIndex(request.points));
            }
            take();
          }
        },
        ProbabilitiesFor(columns, cells));
  };
  WriteTable(out, request.format, columns.columns, rows, layout);
}

// A caption's number in full; never blank, its inputs all are finite.
std::string CaptionNumber(double value) {
  return FullText(value).value_or(kBlankCell);
}

// A single point for people: a caption, then one line per quantity with the window's display, its
// full precision and the exact value.
const std::array kQuantityColumns = {Column{"", "quantity", true}, Column{"window", "window"},
                                     Column{"full precision", "full"}, Column{"exact", "exact"}};

// The function must fill exactly three cells, for window, full precision and exact in that order:
// WriteQuantities itself writes only the name.
struct Quantity {
  const char* name;
  std::function<void(RowCells&)> cells;  // the last three cells
};

void WriteQuantities(Output& out, const std::string& caption, Format format,
                     const std::vector<Quantity>& quantities) {
  WriteCaption(out, format, caption);
  // The quantities' functions are called afresh each time the source runs, so they must only read
  // what they capture.
  const RowSource rows = [&](RowCells& cells, const std::function<void()>& take) {
    for (const Quantity& quantity : quantities) {
      cells.Clear();
      cells.Words(quantity.name);
      quantity.cells(cells);
      take();
    }
  };
  WriteTable(out, format, kQuantityColumns, rows);
}

}  // namespace

void WriteSweep(const Question& request, Output& out) {
  WriteSweepRows(request, out, Layout::Rows);
}

// For programs a detection is a sweep laid out as one object, with the sweep's keys. For people
// the row is worked out before anything is printed, since the caption needs its inputs.
void WriteDetection(const Question& request, Output& out) {
  if (!ForPeople(request.format)) {
    WriteSweepRows(request, out, Layout::OneObject);
    return;
  }
  SweepRow point{};
  // A span does not own its rows, so the row is copied out. A later block would overwrite it: this
  // counts on the question holding a single point.
  SweepRows(request.points, [&point](std::span<const SweepRow> block) { point = block.front(); });
  const std::string caption = "p(FA) " + CaptionNumber(point.pfa) + " %, BW " +
                              CaptionNumber(point.bw) + " Hz, RC " + CaptionNumber(point.rc) +
                              " s, Si/Ni " + CaptionNumber(point.snrDb) + " dB";
  WriteQuantities(out, caption, request.format,
                  {{"q",
                    [&](RowCells& c) {
                      c.Shown(point.q, kThresholdPattern);
                      c.Full(point.q);
                      c.Full(point.qExact);
                    }},
                   {"d",
                    [&](RowCells& c) {
                      c.Shown(point.d, kIndexPattern);
                      c.Full(point.d);
                      // No exact d is taken from a SweepRow; the call still fills the third cell,
                      // so the line has as many cells as there are columns.
                      c.Words("");
                    }},
                   {"p(Riv.) %", [&](RowCells& c) {
                      c.Shown(point.pRiv, kPercentPattern);
                      c.Full(point.pRiv);
                      c.Full(point.pExact);
                    }}});
}

namespace {

// Keeps SweepCell's rule of one cell per call. The numbers come from row.found, while the note is
// made from the whole row.
template <typename Cells>
void RequiredCell(Cells& cells, Field field, const RequiredRow& row, bool people) {
  const Requirement& found = row.found;
  switch (field) {
    case Field::Pfa:
      return cells.Full(found.pfa);
    case Field::Pd:
      return cells.Full(found.pd);
    case Field::Bw:
      return cells.Full(found.bw);
    case Field::Rc:
      return cells.Full(found.rc);
    case Field::Q:
      return people ? cells.Shown(found.q, kThresholdPattern) : cells.Full(found.q);
    case Field::QExact:
      return cells.Full(found.qExact);
    case Field::Snr:
      // Si/Ni is a result here, not an input: its outcome goes along with the number, so that one
      // not computed is not passed on as a plain value.
      return cells.Full({found.snr.outcome, found.snr.snrDb});
    case Field::SnrExact:
      return cells.Full(found.snrDbExact);
    case Field::D:
      return people ? cells.Shown(found.d, kIndexPattern) : cells.Full(found.d);
    case Field::DExact:
      return people ? cells.Shown(found.dExact, kIndexPattern) : cells.Full(found.dExact);
    case Field::PRiv:
      return people ? cells.Shown(found.pRiv, kPercentPattern) : cells.Full(found.pRiv);
    case Field::Note: {
      const std::string note = RequiredNote(row);
      // A row without a note still fills its cell: a blank for programs, empty words for people.
      return note.empty() && !people ? cells.Blank() : cells.Words(note);
    }
    default:
      return cells.Blank();
  }
}

// The caller chooses the columns, which differ between people and programs. RequiredRows is given
// no choice of what to leave out, unlike SweepRows, whatever columns a pass skips.
void WriteRequiredRows(const Question& request, Output& out, const ChosenColumns& columns,
                       Layout layout) {
  const bool people = ForPeople(request.format);
  const RowSource rows = [&](RowCells& cells, const std::function<void()>& take) {
    RequiredRows(request.points, [&](std::span<const RequiredRow> block) {
      for (const RequiredRow& row : block) {
        cells.Clear();
        for (Field field : columns.fields) {
          RequiredCell(cells, field, row, people);
        }
        take();
      }
    });
  };
  WriteTable(out, request.format, columns.columns, rows, layout);
}

// required's columns for programs.
ChosenColumns RequiredProgramColumns() {
  // Both WriteRequired and RequiredColumnsOf take their columns from here, so the printed table
  // and the data have the same keys in the same order.
  return ColumnsOf({kPfa, kQ, kPd, kSnr, kD, kPRiv, kSnrExact, kBw, kRc, kQExact, kDExact, kNote});
}

// Empty columns for the chosen ones, room made for every row.
TableColumns EmptyColumns(const ChosenColumns& chosen, std::size_t rows) {
  TableColumns table;
  for (const Column& column : chosen.columns) {
    ColumnData data{column.key, column.words, {}, true, {}, {}};
    // A column of words is filled by codes and the others by numbers, so only the list that will
    // be used gets its room.
    if (column.words) {
      data.codes.reserve(rows);
    } else {
      data.numbers.reserve(rows);
    }
    // Moved, not copied: a copied vector need not keep the room just reserved.
    table.columns.push_back(std::move(data));
  }
  return table;
}

}  // namespace

// Takes one of three ways: the program columns, a table for people when there are several rows, or
// a caption with one line per quantity for a single row.
void WriteRequired(const Question& request, Output& out) {
  if (!ForPeople(request.format)) {
    // RowCount multiplies the sizes of the lists given: 2 p(FA), 3 p(Riv.), 1 BW and 1 RC make 6
    // rows, while one value of each makes 1 and is laid out as one object.
    WriteRequiredRows(request, out, RequiredProgramColumns(),
                      RowCount(request.points) == 1 ? Layout::OneObject : Layout::Rows);
    return;
  }
  if (RowCount(request.points) > 1) {
    WriteRequiredRows(
        request, out,
        ColumnsOf({kPfa, kPd, kBw, kRc, kQ, kSnr, kSnrExact, kD, kDExact, kPRiv, kNote}),
        Layout::Rows);
    return;
  }
  RequiredRow row{};
  // RowCount is 1 here, as it never falls below 1 and larger counts have returned above, so the
  // first row is the one wanted.
  RequiredRows(request.points, [&row](std::span<const RequiredRow> block) { row = block.front(); });
  const Requirement& found = row.found;
  const std::string caption = "p(FA) " + CaptionNumber(found.pfa) + " %, p(Riv.) wanted " +
                              CaptionNumber(found.pd) + " %, BW " + CaptionNumber(found.bw) +
                              " Hz, RC " + CaptionNumber(found.rc) + " s";
  WriteQuantities(out, caption, request.format,
                  {{"q",
                    [&](RowCells& c) {
                      c.Shown(found.q, kThresholdPattern);
                      c.Full(found.q);
                      c.Full(found.qExact);
                    }},
                   {"Si/Ni dB",
                    [&](RowCells& c) {
                      // Si/Ni has no window display in this table; the empty cell keeps the two
                      // numbers after it under their own headings.
                      c.Words("");
                      c.Full({found.snr.outcome, found.snr.snrDb});
                      c.Full(found.snrDbExact);
                    }},
                   {"d",
                    [&](RowCells& c) {
                      c.Shown(found.d, kIndexPattern);
                      c.Full(found.d);
                      c.Full(found.dExact);
                    }},
                   {"p(Riv.) %", [&](RowCells& c) {
                      c.Shown(found.pRiv, kPercentPattern);
                      c.Full(found.pRiv);
                      c.Words("");
                    }}});
  const std::string note = RequiredNote(row);
  // A single point has no note column, so its note follows the table, and nothing is written when
  // there is none.
  if (!note.empty()) {
    WriteNote(out, request.format, note);
  }
}

// Gathers the same columns that WriteSweep prints for programs, with numbers in full, and calls
// afterBlock each time a block's rows have been added.
TableColumns SweepColumnsOf(const Question& question, const AfterBlock& afterBlock) {
  const ChosenColumns chosen = SweepColumns(question.points, false);
  // RowCount gives the largest size_t when the product overflows, and that much room cannot be
  // reserved: the question must have passed CheckRowCount first, which holds it to kMaxRows.
  TableColumns table = EmptyColumns(chosen, RowCount(question.points));
  // Made only once the table has its columns: the cells keep a reference to the table and size
  // their own per-column list from it.
  ColumnCells cells(table);
  SweepRows(question.points, [&](std::span<const SweepRow> block) {
    for (const SweepRow& row : block) {
      cells.Clear();
      for (Field field : chosen.fields) {
        SweepCell(cells, field, row, false, ByIndex(question.points));
      }
    }
    afterBlock();
  });
  return table;
}

// Works as SweepColumnsOf does, on the rows of RequiredRows and with the fixed program columns,
// the note among them.
TableColumns RequiredColumnsOf(const Question& question, const AfterBlock& afterBlock) {
  const ChosenColumns chosen = RequiredProgramColumns();
  TableColumns table = EmptyColumns(chosen, RowCount(question.points));
  ColumnCells cells(table);
  RequiredRows(question.points, [&](std::span<const RequiredRow> block) {
    for (const RequiredRow& row : block) {
      cells.Clear();
      for (Field field : chosen.fields) {
        // With people false a row without a note gets a blank cell rather than empty words.
        RequiredCell(cells, field, row, false);
      }
    }
    afterBlock();
  });
  return table;
}

}  // namespace kalvestro
