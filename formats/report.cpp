/*
 * Renders a report as one string, along one of two paths. For people, PeopleReport lays out each
 * section as blocks of its own, with numbers in their column's style and wrapped paragraphs. For
 * programs, LongFormOf flattens all sections into one table with a column for each key, which the
 * csv and json writers then take with numbers in full. On both paths a cell belongs to the column
 * at the same index in its section, so a row needs at least as many cells as its section has
 * columns.
 */
#include "formats/report.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>

#include "formats/table.h"
#include "formats/table_writers.h"
#include "text/display_patterns.h"
#include "text/number_text.h"

namespace kalvestro {

namespace {

// Counted in bytes, as std::string::size gives them, so a line with multi-byte letters breaks
// before it looks this wide.
constexpr std::size_t kLineWidth = 100;
// Significant digits for people: values, and differences between values.
constexpr int kValueDigits = 6;
constexpr int kDifferenceDigits = 3;

std::optional<std::string> PeopleNumber(double value, Style style) {
  switch (style) {
    case Style::Value:
      return RoundedText(value, kValueDigits);
    case Style::Difference:
      return RoundedText(value, kDifferenceDigits);
    case Style::ShownQ:
      return ShownText(value, kThresholdPattern);
    case Style::ShownPercent:
      return ShownText(value, kPercentPattern);
    // A number that stands in a column of words is still printed, in full.
    case Style::Full:
    case Style::Words:
      break;
  }
  return FullText(value);
}

Cell PeopleCell(const ReportCell& cell, Style style) {
  if (const auto* number = std::get_if<double>(&cell)) {
    return NumberCell(PeopleNumber(*number, style));
  }
  if (const auto* words = std::get_if<std::string>(&cell)) {
    return WordsCell(*words);
  }
  // Neither number nor words: an empty text here, where ProgramCell passes std::nullopt.
  return NumberCell("");
}

Cell ProgramCell(const ReportCell& cell) {
  if (const auto* number = std::get_if<double>(&cell)) {
    return NumberCell(FullText(*number));
  }
  if (const auto* words = std::get_if<std::string>(&cell)) {
    return WordsCell(*words);
  }
  return NumberCell(std::nullopt);
}

// The section's table as people read it, without the columns only programs get.
Table PeopleTable(const ReportSection& section) {
  Table table;
  // Indexes into section.columns, which keep cells under their headings when a column is skipped:
  // with headings at 0 and 2 only, each row gives row[0] and row[2].
  std::vector<std::size_t> shown;
  for (std::size_t c = 0; c < section.columns.size(); ++c) {
    if (!section.columns[c].heading.empty()) {
      shown.push_back(c);
      table.columns.push_back({section.columns[c].heading, section.columns[c].key});
    }
  }
  for (const std::vector<ReportCell>& row : section.rows) {
    std::vector<Cell>& cells = table.rows.emplace_back();
    for (std::size_t c : shown) {
      cells.push_back(PeopleCell(row[c], section.columns[c].style));
    }
  }
  return table;
}

// Greedy word wrap; continuation lines start with indent.
std::string Wrapped(const std::string& text, const std::string& firstPrefix,
                    const std::string& indent) {
  // Extraction splits at any white space, so line ends and runs of spaces in the text become
  // single spaces.
  std::istringstream words(text);
  std::string out = firstPrefix;
  std::size_t lineLength = firstPrefix.size();
  bool lineEmpty = true;
  for (std::string word; words >> word;) {
    // The 1 is the space before the word: at length 95 a word of 4 still fits (100), one of 5
    // starts a new line. The first word on a line is never broken off, so one longer than the
    // width overruns it and leaves no blank line.
    if (!lineEmpty && lineLength + 1 + word.size() > kLineWidth) {
      out += '\n' + indent;
      lineLength = indent.size();
      lineEmpty = true;
    }
    if (!lineEmpty) {
      out += ' ';
      ++lineLength;
    }
    out += word;
    lineLength += word.size();
    lineEmpty = false;
  }
  return out + '\n';
}

std::string Underlined(const std::string& title, char rule) {
  return title + '\n' + std::string(title.size(), rule) + '\n';
}

std::string PeopleReport(const Report& report, bool markdown) {
  // Blocks: the title, then each section's heading, paragraphs, table and notes, a blank line
  // between any two.
  std::vector<std::string> blocks{markdown ? "# " + report.title + '\n'
                                           : Underlined(report.title, '=')};
  for (const ReportSection& section : report.sections) {
    if (!section.title.empty()) {
      blocks.push_back(markdown ? "## " + section.title + '\n' : Underlined(section.title, '-'));
    }
    for (const std::string& paragraph : section.paragraphs) {
      blocks.push_back(Wrapped(paragraph, "", ""));
    }
    if (!section.columns.empty()) {
      const Table table = PeopleTable(section);
      blocks.push_back(markdown ? MarkdownTable(table) : TextTable(table));
    }
    if (!section.notes.empty()) {
      // One block for all notes, so that no blank line comes between them.
      blocks.emplace_back();
      for (const ReportNote& note : section.notes) {
        blocks.back() += Wrapped(note.text, "- ", "  ");
      }
    }
  }
  std::string out;
  for (const std::string& block : blocks) {
    out += (out.empty() ? "" : "\n") + block;
  }
  return out;
}

// Every key of every table, each once, in the order they come; the section first, the note last.
std::vector<std::string> LongFormKeys(const Report& report) {
  // Columns a, b in one section and b, c in the next give kSectionKey, a, b, c, kQKey, kNoteKey. A
  // column that already uses one of these three keys shares its place instead of adding a second.
  std::vector<std::string> keys{kSectionKey};
  const auto add = [&keys](const std::string& key) {
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
      keys.push_back(key);
    }
  };
  for (const ReportSection& section : report.sections) {
    for (const ReportColumn& column : section.columns) {
      if (!column.key.empty()) {
        add(column.key);
      }
    }
  }
  add(kQKey);
  add(kNoteKey);
  return keys;
}

std::size_t KeyIndex(const std::vector<std::string>& keys, const std::string& key) {
  // A key that is not there gives keys.size(), past the end of a row: look up only keys that
  // LongFormKeys gathered from the same report.
  return static_cast<std::size_t>(std::find(keys.begin(), keys.end(), key) - keys.begin());
}

Table LongFormTable(const Report& report) {
  const LongForm form = LongFormOf(report);
  Table table;
  for (const std::string& key : form.keys) {
    table.columns.push_back({key, key});
  }
  for (const std::vector<ReportCell>& row : form.rows) {
    std::vector<Cell>& cells = table.rows.emplace_back();
    for (const ReportCell& cell : row) {
      cells.push_back(ProgramCell(cell));
    }
  }
  return table;
}

}  // namespace

LongForm LongFormOf(const Report& report) {
  LongForm form{LongFormKeys(report), {}};
  const std::vector<std::string>& keys = form.keys;
  const std::size_t sectionAt = KeyIndex(keys, kSectionKey);
  const std::size_t noteAt = KeyIndex(keys, kNoteKey);
  const std::size_t qAt = KeyIndex(keys, kQKey);
  const auto newRow = [&](const ReportSection& section) -> std::vector<ReportCell>& {
    // One default cell for each key, so keys the section lacks stay unfilled. The reference
    // returned holds only until the next row is added, which may move the rows.
    std::vector<ReportCell>& cells = form.rows.emplace_back(keys.size());
    cells[sectionAt] = section.key;
    return cells;
  };
  for (const ReportSection& section : report.sections) {
    for (const std::vector<ReportCell>& row : section.rows) {
      std::vector<ReportCell>& cells = newRow(section);
      for (std::size_t c = 0; c < section.columns.size(); ++c) {
        if (!section.columns[c].key.empty()) {
          // Where two columns of a section share a key, the later cell replaces the earlier.
          cells[KeyIndex(keys, section.columns[c].key)] = row[c];
        }
      }
    }
    // Notes get rows of their own after the section's table rows; titles and paragraphs have no
    // place in the long form.
    for (const ReportNote& note : section.notes) {
      std::vector<ReportCell>& cells = newRow(section);
      cells[noteAt] = note.text;
      cells[qAt] = note.q;
    }
  }
  return form;
}

std::string NumberInStyle(double value, Style style) {
  return PeopleNumber(value, style).value_or(kBlankCell);
}

std::string RenderedReport(const Report& report, Format format) {
  switch (format) {
    case Format::Csv:
      return CsvTable(LongFormTable(report));
    case Format::Json:
      return JsonArray(LongFormTable(report));
    case Format::Markdown:
    case Format::Cells:
      return PeopleReport(report, true);
    case Format::Text:
      break;
  }
  return PeopleReport(report, false);
}

}  // namespace kalvestro
