/*
 * Renders a whole table to a string by playing it through the row stream. Written does the work
 * for the five table functions, which differ only in format and layout: it settles which columns
 * are of words, wraps the stored rows as a row source and gathers the output. The source only
 * reads the table, so it can be run twice, as text needs.
 */
#include "formats/table_writers.h"

#include <algorithm>
#include <vector>

#include "formats/output.h"

namespace kalvestro {

namespace {

std::string Written(const Table& table, Format format, Layout layout) {
  std::vector<Column> columns = table.columns;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    // row[c] is read with no bounds check, so each row needs a cell for every column.
    columns[c].words =
        columns[c].words || std::any_of(table.rows.begin(), table.rows.end(),
                                        [c](const auto& row) { return row[c].isWords; });
  }
  // One object needs a row to show: with an empty table, rows.at(0) throws std::out_of_range.
  const std::size_t rows = layout == Layout::OneObject ? 1 : table.rows.size();
  const RowSource source = [&](RowCells& cells, const std::function<void()>& take) {
    for (std::size_t r = 0; r < rows; ++r) {
      cells.Clear();
      for (const Cell& cell : table.rows.at(r)) {
        if (!cell.text) {
          cells.Blank();
        } else if (cell.isWords) {
          cells.Words(*cell.text);
        } else {
          cells.Number(*cell.text);
        }
      }
      take();
    }
  };
  std::string text;
  Output out(text);
  WriteTable(out, format, columns, source, layout);
  out.Finish();
  return text;
}

}  // namespace

std::string TextTable(const Table& table) {
  return Written(table, Format::Text, Layout::Rows);
}

std::string MarkdownTable(const Table& table) {
  return Written(table, Format::Markdown, Layout::Rows);
}

std::string CsvTable(const Table& table) {
  return Written(table, Format::Csv, Layout::Rows);
}

std::string JsonArray(const Table& table) {
  return Written(table, Format::Json, Layout::Rows);
}

std::string JsonObject(const Table& table) {
  return Written(table, Format::Json, Layout::OneObject);
}

std::string JsonString(std::string_view text) {
  std::string quoted;
  Output out(quoted);
  AppendJsonString(out, text);
  out.Finish();
  return quoted;
}

}  // namespace kalvestro
