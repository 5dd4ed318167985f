#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/format.h"
#include "cli/table.h"

namespace kalvestro {

// A document of titled sections, each with prose, an optional table and notes.
struct ReportSection {
  std::string key;  // names the section in json
  std::string title;
  std::vector<std::string> paragraphs;
  std::optional<Table> table;
  std::vector<std::string> bullets;
};

struct Report {
  std::string title;
  std::vector<ReportSection> sections;
};

// text and markdown give the whole document; json an object of sections, each with its title, its
// prose and notes as "text" and its table as "rows"; csv the tables alone, a blank line between
// them, and the notes as a table of their own.
std::string RenderedReport(const Report& report, Format format);

}  // namespace kalvestro
