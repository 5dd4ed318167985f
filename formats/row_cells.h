#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "arith/outcomes.h"

namespace kalvestro {

// One row's cells as text, made in one reused buffer: a long table makes no string per cell.
class RowCells {
 public:
  RowCells() = default;
  // Cells whose columns need not be seen (skipped[i] for the i-th) are left blank, not formatted.
  explicit RowCells(std::vector<bool> skipped) : skipped_(std::move(skipped)) {}

  void Clear();

  // The shortest text that reads back to the same double; blank for an infinity or NaN.
  void Full(double value);
  void Full(Calculation calculation);  // blank when Skipped
  // As the window's display shows it, with '.' as the separator.
  void Shown(double value, std::string_view pattern);
  void Shown(Calculation calculation, std::string_view pattern);
  void Words(std::string_view words);
  void Number(std::string_view text);  // a number already written
  // What the window would leave blank.
  void Blank();

  std::size_t size() const { return cells_.size(); }
  // Whether the i-th column's cell is left blank whatever it is given.
  bool Skips(std::size_t i) const { return i < skipped_.size() && skipped_[i]; }
  std::string_view Text(std::size_t i) const;
  bool IsBlank(std::size_t i) const { return cells_[i].kind == Kind::Blank; }
  bool IsWords(std::size_t i) const { return cells_[i].kind == Kind::Words; }

 private:
  enum class Kind { Number, Words, Blank };
  struct Cell {
    std::size_t begin, end;
    Kind kind;
  };
  void Add(std::string_view text, Kind kind);
  bool Skips() const { return Skips(cells_.size()); }

  std::string text_;
  std::vector<Cell> cells_;
  std::vector<bool> skipped_;
};

}  // namespace kalvestro
