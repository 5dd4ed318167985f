#pragma once

#include <string>
#include <variant>
#include <vector>

#include "formats/format.h"

namespace kalvestro {

// A document of titled sections, each with prose, a table and notes. Its numbers stay numbers
// until the report is rendered: for people rounded or as the window shows them, for programs in
// full.

// How people read a column's numbers; programs always get them in full.
enum class Style {
  Full,          // in full, as programs get it
  Value,         // six significant digits
  Difference,    // three significant digits
  ShownQ,        // as the window's q display shows it
  ShownPercent,  // as the window's p(Riv.) display shows it
  Words,
};

struct ReportColumn {
  std::string heading;  // for people; empty in a column only programs get
  std::string key;      // for programs; empty in a column only people get
  Style style;
};

// A number (NaN where the window shows nothing or the theory has no answer), words, or nothing
// where the column does not apply to the row.
using ReportCell = std::variant<std::monostate, double, std::string>;

struct ReportNote {
  std::string text;
  double q;  // the q the note is about; NaN where it is about none
};

struct ReportSection {
  std::string key;  // the section's name in csv and json
  std::string title;
  std::vector<std::string> paragraphs;
  std::vector<ReportColumn> columns;  // none: no table
  std::vector<std::vector<ReportCell>> rows;
  std::vector<ReportNote> notes;
};

struct Report {
  std::string title;
  std::vector<ReportSection> sections;
};

// text and markdown give the whole document, for people. csv and json give the tables and notes
// as one table in long form, for programs: a row per table row and per note, its section first
// and the note last; the columns are every key of every table, each once, in the order they come,
// and a row leaves those of other tables empty (null in json).
std::string RenderedReport(const Report& report, Format format);

// That long form as data, before any cell is written: the keys, and a row per table row and note.
struct LongForm {
  std::vector<std::string> keys;
  std::vector<std::vector<ReportCell>> rows;
};
LongForm LongFormOf(const Report& report);

// A number as people read it in the style, kBlankCell where it has no text.
std::string NumberInStyle(double value, Style style);

// The long form's first and last columns, and where a note's q goes.
inline constexpr const char* kSectionKey = "section";
inline constexpr const char* kNoteKey = "note";
inline constexpr const char* kQKey = "q";

}  // namespace kalvestro
