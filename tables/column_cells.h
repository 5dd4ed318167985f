#pragma once

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "arith/outcomes.h"
#include "tables/table_columns.h"

namespace kalvestro {

// The cells of rows as data (table_columns.h), taking what RowCells (formats/row_cells.h) takes:
// a number is kept in full whatever display people would see.
class ColumnCells {
 public:
  explicit ColumnCells(TableColumns& table)
      : table_(table), lastChecked_(table.columns.size(), {0.0, true}) {}

  // Starts the next row.
  void Clear();

  void Full(double value);
  void Full(Calculation calculation);
  void Shown(double value, std::string_view) { Full(value); }
  void Shown(Calculation calculation, std::string_view) { Full(calculation); }
  void Words(std::string_view words);
  void Blank();

 private:
  ColumnData& Next();

  TableColumns& table_;
  std::size_t column_ = 0;
  // Each column's last number checked and whether the csv writes it as an integer: a column
  // repeats its inputs row after row.
  std::vector<std::pair<double, bool>> lastChecked_;
};

}  // namespace kalvestro
