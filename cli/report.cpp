/*
 * Renders a Report as one string in the format asked for. RenderedReport picks the writer:
 * PeopleReport serves both text and markdown, while CsvReport and JsonReport serve programs. Each
 * writer walks the sections in their order and hands tables to the functions of table_writers.h.
 * No state is shared between calls, and the result is built in memory and returned.
 */
#include "cli/report.h"

#include <sstream>
#include <string_view>

#include "cli/table_writers.h"

namespace kalvestro {

namespace {

constexpr std::size_t kLineWidth = 100;

// Greedy word wrap; continuation lines start with indent.
std::string Wrapped(const std::string& text, const std::string& firstPrefix,
                    const std::string& indent) {
  // Reading with >> splits on any whitespace, so line breaks and runs of spaces in the text come
  // out as single spaces.
  std::istringstream words(text);
  std::string out = firstPrefix;
  std::size_t lineLength = firstPrefix.size();
  bool lineEmpty = true;
  for (std::string word; words >> word;) {
    // The 1 is the space before the word: after 95 characters a word of 4 still fits and one of 5
    // wraps. A word longer than the line is not split but stands on a line of its own.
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
    if (section.table) {
      blocks.push_back(markdown ? MarkdownTable(*section.table) : TextTable(*section.table));
    }
    if (!section.bullets.empty()) {
      // All of a section's notes share one block, so no blank line comes between them.
      blocks.emplace_back();
      for (const std::string& bullet : section.bullets) {
        blocks.back() += Wrapped(bullet, "- ", "  ");
      }
    }
  }
  std::string out;
  for (const std::string& block : blocks) {
    // A block ends with its own newline, so one more in front of the next makes exactly one blank
    // line.
    out += (out.empty() ? "" : "\n") + block;
  }
  return out;
}

Table BulletTable(const ReportSection& section) {
  Table table{{{"note", "note"}}, {}};
  for (const std::string& bullet : section.bullets) {
    table.rows.push_back({WordsCell(bullet)});
  }
  return table;
}

// Titles and paragraphs are left out, so a report with neither tables nor notes gives an empty
// string.
std::string CsvReport(const Report& report) {
  std::string out;
  for (const ReportSection& section : report.sections) {
    if (section.table) {
      out += (out.empty() ? "" : "\n") + CsvTable(*section.table);
    }
    if (!section.bullets.empty()) {
      out += (out.empty() ? "" : "\n") + CsvTable(BulletTable(section));
    }
  }
  return out;
}

// The first line gets no indent because it follows a key on the same line. getline drops the final
// newline, so the caller can go on with a comma or a brace.
std::string Indented(const std::string& block, const std::string& indent) {
  std::string out;
  std::istringstream lines(block);
  for (std::string line; std::getline(lines, line);) {
    out += (out.empty() ? "" : "\n" + indent) + line;
  }
  return out;
}

std::string JsonReport(const Report& report) {
  std::string out = "{\n  \"title\": " + JsonString(report.title);
  for (const ReportSection& section : report.sections) {
    // The title is written before the loop, so a section can start with a comma without a check
    // for the first. Keys become members of one object and must differ from each other and from
    // "title".
    out += ",\n  " + JsonString(section.key) + ": {\n    \"title\": " + JsonString(section.title);
    std::vector<std::string> text = section.paragraphs;
    text.insert(text.end(), section.bullets.begin(), section.bullets.end());
    out += ",\n    \"text\": [";
    for (std::size_t i = 0; i < text.size(); ++i) {
      out += (i > 0 ? ", " : "") + JsonString(text[i]);
    }
    out += "]";
    if (section.table) {
      out += ",\n    \"rows\": " + Indented(JsonArray(*section.table), "    ");
    }
    out += "\n  }";
  }
  return out + "\n}\n";
}

}  // namespace

std::string RenderedReport(const Report& report, Format format) {
  switch (format) {
    case Format::Csv:
      return CsvReport(report);
    case Format::Json:
      return JsonReport(report);
    case Format::Markdown:
      return PeopleReport(report, true);
    // Text leaves the switch for the return below it, so a path out of the function without a
    // value cannot arise.
    case Format::Text:
      break;
  }
  return PeopleReport(report, false);
}

}  // namespace kalvestro
