#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/format.h"
#include "formats/output.h"
#include "formats/row_cells.h"
#include "formats/table.h"

namespace kalvestro {

// json: an array of objects, one per row, or the one row as an object of its own.
enum class Layout { Rows, OneObject };

// Writes one table row after row in a format, each row as soon as it comes:
// - text: aligned columns under their headings, numbers right and words left;
// - markdown: a pipe table;
// - csv: a header of keys, then one line per row;
// - json: one object per row;
// - cells: records of one line each, the first byte saying which: kCaptionRecord, kHeadingsRecord
//   (the headings, kCellSeparator between them), kAlignmentsRecord (kWordsColumn or kNumberColumn
//   for each column), kRowRecord (a row's cells as markdown shows them, kCellSeparator between),
//   kNoteRecord; no cell holds a line feed or a separator.
// Text needs the width of every column before its first line: give it every row through Measure
// first, then again through Write. The writer holds no row.
class TableStream {
 public:
  TableStream(Output& out, Format format, std::span<const Column> columns,
              Layout layout = Layout::Rows);

  bool NeedsMeasure() const { return format_ == Format::Text; }
  void Measure(const RowCells& row);
  void Write(const RowCells& row);
  // Ends the table; a table without rows gets its header alone ("[]" in json).
  void End();

 private:
  void Header();
  void TextLine(std::span<const std::string_view> cells);
  void MarkdownLine(std::span<const std::string_view> cells);
  void CellsRecord(char record, std::span<const std::string_view> cells);

  Output& out_;
  Format format_;
  std::span<const Column> columns_;
  Layout layout_;
  std::vector<std::size_t> widths_;
  // Each column's key as a json row writes it before the value, quoted once for every row.
  std::vector<std::string> jsonKeys_;
  std::size_t rows_ = 0;
  std::vector<std::string_view> texts_;
  std::string line_;
};

// A table's rows: the source fills cells with each row in turn and calls take after each. It may
// be asked for them twice, the first time with cells that skip what need not be measured.
using RowSource = std::function<void(RowCells& cells, const std::function<void()>& take)>;

// The whole table, its rows taken from rows (twice for text).
void WriteTable(Output& out, Format format, std::span<const Column> columns, const RowSource& rows,
                Layout layout = Layout::Rows);

// text as a json string, quoted and escaped.
void AppendJsonString(Output& out, std::string_view text);

// A caption before a table, and a note after it.
void WriteCaption(Output& out, Format format, std::string_view caption);
void WriteNote(Output& out, Format format, std::string_view note);

inline constexpr char kCaptionRecord = 'C';
inline constexpr char kHeadingsRecord = 'H';
inline constexpr char kAlignmentsRecord = 'A';
inline constexpr char kRowRecord = 'R';
inline constexpr char kNoteRecord = 'N';
inline constexpr char kCellSeparator = '\x1f';
inline constexpr char kWordsColumn = 'w';
inline constexpr char kNumberColumn = 'n';

// The text of a blank cell in the formats for people.
inline constexpr const char* kBlankCell = "n/a";

}  // namespace kalvestro
