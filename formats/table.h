#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kalvestro {

struct Column {
  std::string heading;  // for people: the text and markdown formats
  std::string key;      // for programs: the csv header and the json keys
  bool words = false;   // words rather than numbers: aligned left
  // When no text of the column can be wider than its heading, the text table need not measure it.
  bool narrowerThanHeading = false;
};

// One value, already rendered. An absent text is what the window would leave blank: null in json,
// an empty field in csv.
struct Cell {
  std::optional<std::string> text;
  bool isWords = false;  // words rather than a number: quoted in json
};

struct Table {
  std::vector<Column> columns;
  std::vector<std::vector<Cell>> rows;
};

inline Cell NumberCell(std::optional<std::string> text) {
  return {std::move(text), false};
}
inline Cell WordsCell(std::string text) {
  return {std::move(text), true};
}

}  // namespace kalvestro
