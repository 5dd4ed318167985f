/*
 * Appends a table's values one row at a time: Clear counts a row and goes back to the first
 * column, then each value added fills the next one. A row must therefore start with Clear and fill
 * its columns in order.
 */
#include "tables/column_cells.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "text/char_conversion.h"

namespace kalvestro {

void ColumnCells::Clear() {
  column_ = 0;
  ++table_.rows;
}

ColumnData& ColumnCells::Next() {
  return table_.columns[column_++];
}

void ColumnCells::Full(double value) {
  ColumnData& column = Next();
  if (!std::isfinite(value)) {
    column.numbers.push_back(std::numeric_limits<double>::quiet_NaN());
    column.whole = false;
    return;
  }
  column.numbers.push_back(value);
  if (!column.whole) {
    return;
  }
  // The csv's text of the number, as its writer gives it: an integer unless it has a fraction or
  // an exponent.
  auto& [last, whole] = lastChecked_[column_ - 1];
  // The text is made only when the value changes. The size test forces it for the column's first
  // number, when last holds none of its values yet.
  if (value != last || column.numbers.size() == 1) {
    std::array<char, 32> digits;
    const auto written = ToChars(digits.data(), digits.data() + digits.size(), value);
    last = value;
    whole = std::none_of(digits.data(), written.ptr, [](char c) { return c == '.' || c == 'e'; });
  }
  column.whole = whole;
}

void ColumnCells::Full(Calculation calculation) {
  if (calculation.outcome != CalcOutcome::Computed) {
    Blank();
    return;
  }
  Full(calculation.value);
}

void ColumnCells::Words(std::string_view words) {
  ColumnData& column = Next();
  const auto found = std::find(column.texts.begin(), column.texts.end(), words);
  // The code is the word's place in texts: the words a, b, a give 0, 1, 0. Blank's -1 can match no
  // place.
  column.codes.push_back(static_cast<std::int32_t>(found - column.texts.begin()));
  if (found == column.texts.end()) {
    column.texts.emplace_back(words);
  }
}

void ColumnCells::Blank() {
  ColumnData& column = Next();
  if (column.words) {
    column.codes.push_back(-1);
  } else {
    column.numbers.push_back(std::numeric_limits<double>::quiet_NaN());
    column.whole = false;
  }
}

}  // namespace kalvestro
