/*
 * Builds a row's cells by appending their text to one string and keeping each cell's offsets and
 * kind. Every public writer adds exactly one cell, through Add or Blank, so the count of cells so
 * far is the index of the next column, which is what Skips tests. Clear starts the next row.
 */
#include "formats/row_cells.h"

#include <cmath>

#include "text/format_pattern.h"
#include "text/number_text.h"

namespace kalvestro {

void RowCells::Clear() {
  text_.clear();
  cells_.clear();
}

void RowCells::Add(std::string_view text, Kind kind) {
  // Offsets, not views: text_ may move as it grows. For the same reason a view from Text holds
  // only until the next cell or Clear.
  const std::size_t begin = text_.size();
  text_ += text;
  cells_.push_back({begin, text_.size(), kind});
}

void RowCells::Full(double value) {
  FullTextBuffer digits;
  const std::string_view text = Skips() ? std::string_view() : FullTextIn(digits, value);
  if (text.empty()) {
    Blank();
    return;
  }
  Add(text, Kind::Number);
}

void RowCells::Full(Calculation calculation) {
  if (calculation.outcome != CalcOutcome::Computed) {
    Blank();
    return;
  }
  Full(calculation.value);
}

void RowCells::Shown(double value, std::string_view pattern) {
  if (!std::isfinite(value) || Skips()) {
    Blank();
    return;
  }
  Add(FormatPattern(value, pattern, "."), Kind::Number);
}

void RowCells::Shown(Calculation calculation, std::string_view pattern) {
  if (calculation.outcome != CalcOutcome::Computed) {
    Blank();
    return;
  }
  Shown(calculation.value, pattern);
}

void RowCells::Words(std::string_view words) {
  Add(words, Kind::Words);
}

void RowCells::Number(std::string_view text) {
  Add(text, Kind::Number);
}

void RowCells::Blank() {
  Add({}, Kind::Blank);
}

std::string_view RowCells::Text(std::size_t i) const {
  return std::string_view(text_).substr(cells_[i].begin, cells_[i].end - cells_[i].begin);
}

}  // namespace kalvestro
