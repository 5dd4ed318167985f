#pragma once

#include <string>
#include <string_view>

#include "formats/table.h"
#include "formats/table_stream.h"

namespace kalvestro {

// A table held whole, in the four output formats of TableStream; each result ends with a line
// feed. A column is of words when any of its cells is.
std::string TextTable(const Table& table);
std::string MarkdownTable(const Table& table);
std::string CsvTable(const Table& table);
std::string JsonArray(const Table& table);   // one object per row
std::string JsonObject(const Table& table);  // the first row alone

// text as a json string, quoted and escaped.
std::string JsonString(std::string_view text);

}  // namespace kalvestro
