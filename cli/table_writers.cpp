/*
 * Writes a Table as aligned text, markdown, csv or json. The first two are for people: they show
 * column headings, and kBlankCell where a cell has no text. Csv and json use the column keys and
 * turn such a cell into an empty field or null. Rows are indexed by column without a check, so
 * each needs a cell for every column. The string views passed between the helpers point into the
 * table, which must stay unchanged while they are in use.
 */
#include "cli/table_writers.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace kalvestro {

namespace {

// The view points into the cell itself, so the cell must outlive it.
std::string_view PeopleText(const Cell& cell) {
  return cell.text ? std::string_view(*cell.text) : std::string_view(kBlankCell);
}

// Width on a terminal: UTF-8 continuation bytes take no room.
std::size_t DisplayWidth(std::string_view text) {
  // Continuation bytes have 10 as their top two bits, which the mask 0xC0 singles out. An "é" of
  // two bytes thus counts as one.
  return std::count_if(text.begin(), text.end(),
                       [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
}

std::vector<std::string_view> Headings(const Table& table) {
  std::vector<std::string_view> headings;
  for (const Column& column : table.columns) {
    headings.push_back(column.heading);
  }
  return headings;
}

// Refills texts rather than making a new vector: a long table is written row after row.
void ReadRow(const std::vector<Cell>& row, std::vector<std::string_view>& texts) {
  texts.clear();
  for (const Cell& cell : row) {
    texts.push_back(PeopleText(cell));
  }
}

// One cell of words is enough to make the whole column words, which puts it on the left. A column
// without any, or a table without rows, goes to the right.
bool IsWordsColumn(const Table& table, std::size_t column) {
  return std::any_of(table.rows.begin(), table.rows.end(),
                     [column](const auto& row) { return row[column].isWords; });
}

void AppendPadded(std::string& out, std::string_view text, std::size_t width, bool leftAligned) {
  // The width must be at least the text's own, or the unsigned subtraction wraps round to a huge
  // count. TextTable ensures it by measuring the heading and all cells of a column first.
  const std::string padding(width - DisplayWidth(text), ' ');
  out += leftAligned ? std::string(text) + padding : padding + std::string(text);
}

void AppendTextLine(std::string& out, const std::vector<std::string_view>& cells,
                    const std::vector<std::size_t>& widths, const std::vector<bool>& leftAligned) {
  std::string line;
  for (std::size_t c = 0; c < cells.size(); ++c) {
    if (c > 0) {
      line += "  ";
    }
    AppendPadded(line, cells[c], widths[c], leftAligned[c]);
  }
  // Removes the padding after the last cell. On a line of spaces alone the search gives npos, and
  // npos + 1 is 0, so the whole line is erased.
  line.erase(line.find_last_not_of(' ') + 1);
  out += line + '\n';
}

void AppendMarkdownLine(std::string& out, const std::vector<std::string_view>& cells) {
  out += '|';
  for (std::string_view cell : cells) {
    // Spaces around a cell mean nothing in markdown; the percent display's leading ones go.
    cell.remove_prefix(std::min(cell.find_first_not_of(' '), cell.size()));
    out += ' ';
    for (char c : cell) {
      // A bare bar would end the cell, so it is escaped.
      out += c == '|' ? "\\|" : std::string(1, c);
    }
    out += " |";
  }
  out += '\n';
}

// Quotes a field only when it holds a comma, a quote or a newline, and doubles the quotes inside:
// 5" becomes "5""". A cell without text and one with an empty text both come out as an empty
// field.
std::string CsvField(const Cell& cell) {
  if (!cell.text) {
    return "";
  }
  if (cell.text->find_first_of(",\"\n") == std::string::npos) {
    return *cell.text;
  }
  std::string quoted = "\"";
  for (char c : *cell.text) {
    quoted += c == '"' ? "\"\"" : std::string(1, c);
  }
  return quoted + '"';
}

}  // namespace

std::string JsonString(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out + '"';
}

namespace {

void AppendJsonValue(std::string& out, const Cell& cell) {
  if (!cell.text) {
    out += "null";
  } else {
    // Text not marked as words is written bare, so it must already be a valid JSON value, such as
    // a number.
    out += cell.isWords ? JsonString(*cell.text) : *cell.text;
  }
}

// The quoted keys with their colons, made once for all the rows.
std::vector<std::string> JsonKeys(const Table& table) {
  std::vector<std::string> keys;
  for (const Column& column : table.columns) {
    keys.push_back(JsonString(column.key) + ": ");
  }
  return keys;
}

void AppendJsonRow(std::string& out, const std::vector<std::string>& keys,
                   const std::vector<Cell>& row) {
  out += '{';
  // Keys and cells are paired by position, in the order of the table's columns.
  for (std::size_t c = 0; c < keys.size(); ++c) {
    if (c > 0) {
      out += ", ";
    }
    out += keys[c];
    AppendJsonValue(out, row[c]);
  }
  out += '}';
}

}  // namespace

std::string TextTable(const Table& table) {
  const std::size_t columns = table.columns.size();
  std::vector<std::size_t> widths(columns);
  std::vector<bool> leftAligned(columns);
  // All rows are measured before the first line is written, because a wide cell in the last row
  // also widens the heading's line.
  for (std::size_t c = 0; c < columns; ++c) {
    widths[c] = DisplayWidth(table.columns[c].heading);
    for (const auto& row : table.rows) {
      widths[c] = std::max(widths[c], DisplayWidth(PeopleText(row[c])));
    }
    leftAligned[c] = IsWordsColumn(table, c);
  }
  std::string out;
  AppendTextLine(out, Headings(table), widths, leftAligned);
  std::vector<std::string_view> cells;
  for (const auto& row : table.rows) {
    ReadRow(row, cells);
    AppendTextLine(out, cells, widths, leftAligned);
  }
  return out;
}

std::string MarkdownTable(const Table& table) {
  std::string out;
  AppendMarkdownLine(out, Headings(table));
  out += '|';
  for (std::size_t c = 0; c < table.columns.size(); ++c) {
    // The colon after the dashes aligns a column to the right, as TextTable does for columns
    // without words.
    out += IsWordsColumn(table, c) ? " --- |" : " ---: |";
  }
  out += '\n';
  std::vector<std::string_view> cells;
  for (const auto& row : table.rows) {
    ReadRow(row, cells);
    AppendMarkdownLine(out, cells);
  }
  return out;
}

std::string CsvTable(const Table& table) {
  std::string out;
  for (std::size_t c = 0; c < table.columns.size(); ++c) {
    // The keys pass through CsvField as well, so one with a comma would be quoted like any other
    // field.
    out += (c > 0 ? "," : "") + CsvField(WordsCell(table.columns[c].key));
  }
  out += '\n';
  for (const auto& row : table.rows) {
    for (std::size_t c = 0; c < row.size(); ++c) {
      out += (c > 0 ? "," : "") + CsvField(row[c]);
    }
    out += '\n';
  }
  return out;
}

std::string JsonArray(const Table& table) {
  if (table.rows.empty()) {
    return "[]\n";
  }
  const std::vector<std::string> keys = JsonKeys(table);
  std::string out = "[\n";
  // About the length of a sweep's row, so that a long table is not copied as it grows.
  out.reserve(table.rows.size() * 160);
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    out += "  ";
    AppendJsonRow(out, keys, table.rows[r]);
    // JSON allows no comma after the last element, so the last row gets only a newline.
    out += r + 1 < table.rows.size() ? ",\n" : "\n";
  }
  out += "]\n";
  return out;
}

// Writes the first row alone as an object and ignores further ones. A table without rows makes
// at(0) throw std::out_of_range.
std::string JsonObject(const Table& table) {
  std::string out;
  AppendJsonRow(out, JsonKeys(table), table.rows.at(0));
  return out + '\n';
}

}  // namespace kalvestro
