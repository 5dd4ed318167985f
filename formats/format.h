#pragma once

namespace kalvestro {

// Cells: the cells markdown shows, as data for a program that shows them (the page), no format a
// user asks for (formats/table_stream.h says its records).
enum class Format { Text, Csv, Json, Markdown, Cells };

// Text and markdown are read by people: numbers as the window shows them. Csv and json are read by
// programs: every number in full. Cells are what markdown shows.
inline bool ForPeople(Format format) {
  return format == Format::Text || format == Format::Markdown || format == Format::Cells;
}

}  // namespace kalvestro
