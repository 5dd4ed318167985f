#pragma once

#include <string>
#include <string_view>

#include "cli/table.h"

namespace kalvestro {

// The four output formats of a table; each result ends with a line feed.
std::string TextTable(const Table& table);      // aligned columns under their headings
std::string MarkdownTable(const Table& table);  // a pipe table
std::string CsvTable(const Table& table);       // header of keys, then one line per row
std::string JsonArray(const Table& table);      // one object per row
std::string JsonObject(const Table& table);     // the first row alone

// text as a json string, quoted and escaped.
std::string JsonString(std::string_view text);

// The table's text for a blank cell in the formats for people.
inline constexpr const char* kBlankCell = "n/a";

}  // namespace kalvestro
