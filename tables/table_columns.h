#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tables/question.h"

namespace kalvestro {

// A table as data, for a front end that takes numbers rather than text: the columns that the csv
// and json formats give, each number in full, the notes in the program's words.
struct ColumnData {
  std::string key;  // the csv's header
  bool words = false;
  // A column of numbers: NaN where the csv leaves a cell blank. whole when every cell is given and
  // the csv writes each as an integer, without an exponent.
  std::vector<double> numbers;
  bool whole = true;
  // A column of words: each row's index into texts, the distinct words; -1 where it is blank.
  std::vector<std::int32_t> codes;
  std::vector<std::string> texts;
};

struct TableColumns {
  std::vector<ColumnData> columns;
  std::size_t rows = 0;
};

// Called after each block of rows: the asker may stop the table there by throwing.
using AfterBlock = std::function<void()>;

// The sweep's and required's tables, as the csv gives them, for a checked question.
TableColumns SweepColumnsOf(const Question& question, const AfterBlock& afterBlock);
TableColumns RequiredColumnsOf(const Question& question, const AfterBlock& afterBlock);

}  // namespace kalvestro
