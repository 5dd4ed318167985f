// Runs kalvestro-table accuracy in every format and reads the report as its users do: the csv and
// json as one table, the text and markdown as documents. Every number is checked against the
// window's one-point calculations and the exact theory, every summary against the whole grid it
// summarises, and every format against the others.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/exact_theory.h"
#include "analysis/partial_sums.h"
#include "analysis/report_grids_for_tests.h"
#include "arith/calc_state.h"
#include "arith/detection_index.h"
#include "arith/detection_percent.h"
#include "arith/threshold.h"
#include "text/display_patterns.h"
#include "text/format_pattern.h"

namespace kalvestro {
namespace {

// Runs the tool with the given format, waits up to 120 seconds and returns its standard output.
// The checks are EXPECT because gtest's ASSERT needs a function that returns void, so after a
// failure the caller still gets whatever was written, perhaps nothing. Standard error must be
// empty: a warning fails the test even when the exit code is 0.
std::string RunAccuracy(const char* format) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("LC_ALL", "C.UTF-8");
  process.setProcessEnvironment(env);
  process.start(KALVESTRO_TABLE_PATH, {"accuracy", "--format", format});
  EXPECT_TRUE(process.waitForFinished(120'000));
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 0) << format;
  EXPECT_EQ(process.readAllStandardError().toStdString(), "") << format;
  return process.readAllStandardOutput().toStdString();
}

// A line feed ends a line and does not open another, so "a\n\nb\n" gives "a", "" and "b". Blocks
// relies on the empty line in the middle and on there being no extra one at the end.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

// Splits on any run of white space, so padding and alignment vanish and a blank text gives no
// words at all.
std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) {
    words.push_back(word);
  }
  return words;
}

// Puts one space between words. Joined(Words(x)) is the normal form used throughout for comparing
// wrapped or padded text: "a   b " becomes "a b".
std::string Joined(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& word : words) {
    out += (out.empty() ? "" : " ") + word;
  }
  return out;
}

// The whole text must be a number: a leading space or a trailing unit fails the check, and a text
// that does not start with a number gives NaN. from_chars ignores the locale and yields the
// nearest double, which is what lets the tests compare with EXPECT_EQ instead of a tolerance.
double Number(const std::string& text) {
  double value = std::nan("");
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_TRUE(error == std::errc() && end == text.data() + text.size()) << "'" << text << "'";
  return value;
}

// ---- The csv: one header, one row per table row and note.

using Row = std::map<std::string, std::string>;

// Splits one csv line, undoing the quotes. It starts with one empty field and each comma outside
// quotes opens another, so "a,,b" gives three fields and an empty line gives one. The line
// "a,""b""",c gives the two fields a,"b" and c.
std::vector<std::string> CsvFields(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // A doubled quote inside quotes is one literal quote. This case must come before the plain
    // quote below, which would otherwise close and reopen the field and lose the character.
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  // ReadCsv cuts the text into lines before calling this, so a quoted field that holds a line feed
  // would end here with its quote still open and fail.
  EXPECT_FALSE(quoted) << line;
  return fields;
}

struct Csv {
  std::vector<std::string> header;
  std::vector<Row> rows;

  // The pointers lead into rows, so they hold only while this Csv lives and its rows are not
  // changed. The rows keep the order of the file, and a key that no row has gives an empty result.
  std::vector<const Row*> Section(const std::string& key) const {
    std::vector<const Row*> found;
    for (const Row& row : rows) {
      if (row.at("section") == key) {
        found.push_back(&row);
      }
    }
    return found;
  }
};

// Makes each line after the header a map from header key to field. Empty output throws at
// lines.at(0). A line with too few fields fails the count here and leaves its last keys out of the
// map, so a later at() for one of them throws.
Csv ReadCsv(const std::string& text) {
  const std::vector<std::string> lines = Lines(text);
  Csv csv;
  csv.header = CsvFields(lines.at(0));
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> fields = CsvFields(lines[i]);
    EXPECT_EQ(fields.size(), csv.header.size()) << lines[i];
    Row& row = csv.rows.emplace_back();
    for (std::size_t c = 0; c < csv.header.size() && c < fields.size(); ++c) {
      row[csv.header[c]] = fields[c];
    }
  }
  return csv;
}

// ---- Text and markdown: the title, then sections of paragraphs, a table and notes.

struct Section {
  std::string title;
  std::vector<std::string> paragraphs;  // words joined by single spaces
  std::vector<std::string> headings;
  std::vector<std::vector<std::string>> rows;  // markdown cells; text: the words of each line
  std::vector<std::string> notes;
};

struct Document {
  std::string title;
  std::vector<Section> sections;
};

// Cuts a table line at each pipe that has no backslash before it. The scan starts at 1 to pass the
// opening pipe, which also keeps line[i - 1] in range, and a cell is stored when its closing pipe
// is met: "| a |  |" gives "a" and "". An escaped pipe stays in its cell with its backslash.
std::vector<std::string> MarkdownCells(const std::string& line) {
  std::vector<std::string> cells;
  std::string cell;
  for (std::size_t i = 1; i < line.size(); ++i) {
    if (line[i] == '|' && line[i - 1] != '\\') {
      cells.push_back(Joined(Words(cell)));
      cell.clear();
    } else {
      cell += line[i];
    }
  }
  return cells;
}

// Blocks of lines between blank lines.
std::vector<std::vector<std::string>> Blocks(const std::string& text) {
  std::vector<std::vector<std::string>> blocks(1);
  for (const std::string& line : Lines(text)) {
    if (line.empty()) {
      // Each blank line opens a new block, so two in a row, or one at the end of the text, leave
      // an empty block. ReadMarkdown then throws at block.at(0), which makes stray blank lines an
      // error.
      blocks.emplace_back();
    } else {
      blocks.back().push_back(line);
    }
  }
  return blocks;
}

// Undoes the wrapping of a list: "- " starts a note and a line indented by two spaces continues
// the last one, so "- a" followed by "  b" gives "a b". A continuation with no note before it is
// reported and dropped.
std::vector<std::string> Notes(const std::vector<std::string>& block) {
  std::vector<std::string> notes;
  for (const std::string& line : block) {
    if (line.starts_with("- ")) {
      notes.push_back(line.substr(2));
    } else {
      EXPECT_TRUE(line.starts_with("  ") && !notes.empty()) << line;
      if (!notes.empty()) {
        notes.back() += ' ' + line.substr(2);
      }
    }
  }
  return notes;
}

// Tells what a block is from the start of its first line and adds it to the section opened last.
// The "# " title has to come first, since it creates the first section and the branches for
// tables, notes and paragraphs take sections.back(), which needs one to exist.
Document ReadMarkdown(const std::string& text) {
  Document document;
  for (const std::vector<std::string>& block : Blocks(text)) {
    const std::string& first = block.at(0);
    if (first.starts_with("# ")) {
      EXPECT_TRUE(document.title.empty() && block.size() == 1);
      document.title = first.substr(2);
      document.sections.emplace_back();  // the untitled introduction
    } else if (first.starts_with("## ")) {
      EXPECT_EQ(block.size(), 1u);
      document.sections.push_back({first.substr(3), {}, {}, {}, {}});
    } else if (first.starts_with("| ")) {
      Section& section = document.sections.back();
      section.headings = MarkdownCells(first);
      // The second line of a table is the rule under the headings, so the data starts at index 2.
      // A heading line alone throws at block.at(1).
      EXPECT_TRUE(block.at(1).starts_with("| ---"));
      for (std::size_t i = 2; i < block.size(); ++i) {
        section.rows.push_back(MarkdownCells(block[i]));
        EXPECT_EQ(section.rows.back().size(), section.headings.size()) << block[i];
      }
    } else if (first.starts_with("- ")) {
      document.sections.back().notes = Notes(block);
    } else {
      document.sections.back().paragraphs.push_back(Joined(Words(Joined(block))));
    }
  }
  return document;
}

// The text document has the markdown's shape: the structure comes from it, the words from the text.
Document ReadText(const std::string& text, const Document& markdown) {
  const std::vector<std::vector<std::string>> blocks = Blocks(text);
  std::size_t b = 0;
  // Hands out the blocks one after another. Past the end it gives a block of one empty line, so
  // at(0) still works and a text that is too short fails in the comparisons. That block is static
  // because the lambda returns a reference to it.
  const auto next = [&]() -> const std::vector<std::string>& {
    static const std::vector<std::string> none{""};
    return b < blocks.size() ? blocks[b++] : none;
  };
  Document document;
  for (std::size_t s = 0; s < markdown.sections.size(); ++s) {
    const Section& shape = markdown.sections[s];
    Section& section = document.sections.emplace_back();
    const std::vector<std::string>& heading = next();
    // The document's title is underlined with '=' and a section's with '-', and the rule must be
    // as long as the title in bytes.
    const char rule = s == 0 ? '=' : '-';
    const std::string& title = heading.at(0);
    EXPECT_EQ(heading.size(), 2u) << title;
    EXPECT_EQ(heading.back(), std::string(title.size(), rule));
    (s == 0 ? document.title : section.title) = title;
    if (s == 0) {
      section.title.clear();
    }
    // The markdown says how many paragraphs to take. If the text has one fewer or one more, the
    // blocks after it shift by one, and the comparisons or the count of blocks at the end show it.
    for (std::size_t p = 0; p < shape.paragraphs.size(); ++p) {
      section.paragraphs.push_back(Joined(Words(Joined(next()))));
    }
    if (!shape.headings.empty()) {
      const std::vector<std::string>& table = next();
      // Headings contain spaces themselves, as in "exact q", so a line aligned with spaces cannot
      // be cut back into cells. The line is kept as one string, and the test compares it with all
      // the headings joined. No rule follows it here, so the rows start at index 1.
      section.headings = {Joined(Words(table.at(0)))};
      for (std::size_t r = 1; r < table.size(); ++r) {
        section.rows.push_back(Words(table[r]));
      }
    }
    if (!shape.notes.empty()) {
      section.notes = Notes(next());
    }
  }
  EXPECT_EQ(b, blocks.size()) << "text after the last section";
  return document;
}

// ---- The oracles.

double SearchedQ(double pfa) {
  // Each search starts from a fresh state, so no earlier result can reach it. Any outcome but
  // Searched is reported, yet q is still returned.
  CalcState state;
  EXPECT_EQ(SearchThreshold(pfa, state), SearchOutcome::Searched);
  return state.q;
}

// Puts q and d into a new state and returns the whole Calculation, so that a caller can check the
// outcome as well as the value.
Calculation WindowPercent(double q, double d) {
  CalcState state{q, d, 0};
  return DetectionPercent(state);
}

// How people read the numbers.
std::string Rounded(double value, int digits) {
  // digits counts significant digits, not decimals, and the general format drops trailing zeros
  // and turns to an exponent for small numbers: with 6 digits 49.5 stays "49.5" and 0.000001
  // becomes "1e-06". to_chars writes no terminating zero, so the length comes from result.ptr.
  char buffer[40];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
  return std::string(buffer, result.ptr);
}
std::string Value(double v) {
  return Rounded(v, 6);
}

// How a csv field becomes a cell for people. Full and Words leave the field as it stands, and the
// others parse it as a number and format it again in Shown.
enum class Style { Full, Value, Difference, ShownQ, ShownPercent, Words };

std::string Shown(double value, Style style) {
  switch (style) {
    case Style::Value:
      return Value(value);
    case Style::Difference:
      return Rounded(value, 3);
    case Style::ShownQ:
      return FormatPattern(value, kThresholdPattern, ".");
    case Style::ShownPercent:
      // Drops any blanks the pattern puts around the number, because MarkdownCells trims its cells
      // in the same way.
      return Joined(Words(FormatPattern(value, kPercentPattern, ".")));
    case Style::Full:
    // These two have no format of their own: the caller compares the csv field directly and does
    // not come here for them.
    case Style::Words:
      break;
  }
  return "";
}

// Ties a heading to a csv key. A key may stand in two columns with different styles, as q does:
// once as the window shows it and once in full.
struct PeopleColumn {
  std::string heading;
  std::string key;
  Style style;
};

// The columns people read in each section, and the key and style of each.
const std::vector<PeopleColumn> kThresholdColumns = {
    {"p(FA) %", "pfa", Style::Value},
    {"q (window)", "q", Style::ShownQ},
    {"q", "q", Style::Full},
    {"exact tail of q %", "tail_of_q", Style::Value},
    {"exact q", "q_exact", Style::Value},
    {"q - exact q", "q_error", Style::Difference},
    {"tail / p(FA)", "tail_ratio", Style::Value}};
const std::vector<PeopleColumn> kAskedColumns = {
    {"p(FA) %", "pfa", Style::Value},
    {"q (window)", "q", Style::ShownQ},
    {"exact q", "q_exact", Style::Value},
    {"d", "d", Style::Value},
    {"p(Riv.) % (window)", "p_riv", Style::ShownPercent},
    {"p(Riv.) %", "p_riv", Style::Full},
    {"exact p(D) %", "p_exact", Style::Value},
    {"p(Riv.) - exact", "p_error", Style::Difference}};
// These columns take p_exact_at_q and p_error_at_q, the theory at the q that the search found. The
// asked columns above take p_exact and p_error, the theory at the exact q. Swapping the keys would
// compare different quantities under similar headings.
const std::vector<PeopleColumn> kDetectionColumns = {
    {"d", "d", Style::Value},
    {"p(Riv.) % (window)", "p_riv", Style::ShownPercent},
    {"p(Riv.) %", "p_riv", Style::Full},
    {"exact p(D) at q %", "p_exact_at_q", Style::Value},
    {"p(Riv.) - exact", "p_error_at_q", Style::Difference}};
const std::vector<PeopleColumn> kRequirementColumns = {
    {"p(FA) %", "pfa", Style::Value},
    {"p(Riv.) wanted %", "pd", Style::Value},
    {"Si/Ni dB", "snr_db", Style::Full},
    {"p(Riv.) there %", "p_riv", Style::Value},
    {"exact Si/Ni dB", "snr_db_exact", Style::Value},
    {"Si/Ni - exact", "snr_db_error", Style::Difference}};
// A maximum need not name a p(FA) or a d. Such a field is an empty cell in this section, where the
// other sections print n/a.
const std::vector<PeopleColumn> kMaximaColumns = {{"measure", "measure", Style::Words},
                                                  {"over", "grid", Style::Words},
                                                  {"value", "value", Style::Value},
                                                  {"p(FA) %", "pfa", Style::Value},
                                                  {"q", "q", Style::Full},
                                                  {"d", "d", Style::Value}};

// The report's sections in order, for people and for programs.
struct SectionShape {
  // The value of the csv's section column. For the detection sections its ending is the p(FA) as
  // the csv writes it, which the detection test checks.
  std::string key;
  std::string title;
  // Null for a section without a table.
  const std::vector<PeopleColumn>* columns;
};

// The order matters twice: the csv's sections must follow it, and the sections of the markdown and
// text documents are matched to it by index. A section added to the report has to be added here at
// the same place.
const std::vector<SectionShape> kSections = {
    {"about", "", nullptr},
    {"thresholds", "The threshold q for a p(FA)", &kThresholdColumns},
    {"asked", "What a user gets: p(Riv.) for the p(FA) asked against the exact p(D)",
     &kAskedColumns},
    {"detection_10", "p(Riv.) against the exact p(D) at q = 1.29 (p(FA) 10 %)", &kDetectionColumns},
    {"detection_1", "p(Riv.) against the exact p(D) at q = 2.33 (p(FA) 1 %)", &kDetectionColumns},
    {"detection_0.1", "p(Riv.) against the exact p(D) at q = 3.01 (p(FA) 0.1 %)",
     &kDetectionColumns},
    {"requirements", "The Si/Ni a wanted p(Riv.) needs, BW 1000 Hz, RC 10 s", &kRequirementColumns},
    {"maxima", "The largest differences", &kMaximaColumns},
    {"notes", "What a user must know", nullptr},
};

// ---- The report, read once in every format.

class AccuracyReportTest : public testing::Test {
 protected:
  // Gtest calls this once before the first test of the class, so the tool runs four times in all
  // and not four times per test. The results are static because each test gets its own fixture
  // object. The markdown must be read before the text, whose reader takes its structure from it.
  static void SetUpTestSuite() {
    csvText_ = new std::string(RunAccuracy("csv"));
    csv_ = new Csv(ReadCsv(*csvText_));
    json_ = new std::string(RunAccuracy("json"));
    markdown_ = new Document(ReadMarkdown(RunAccuracy("markdown")));
    text_ = new Document(ReadText(RunAccuracy("text"), *markdown_));
  }
  static void TearDownTestSuite() {
    delete csvText_;
    delete csv_;
    delete json_;
    delete markdown_;
    delete text_;
  }

  static const Csv& CsvReport() { return *csv_; }
  // For fields that must hold a number: an empty one fails inside Number and an unknown key
  // throws. Where a field may be blank, the tests read the string itself.
  static double At(const Row& row, const char* key) { return Number(row.at(key)); }

 private:
  static inline std::string* csvText_ = nullptr;
  static inline Csv* csv_ = nullptr;

 protected:
  static inline std::string* json_ = nullptr;
  static inline Document* markdown_ = nullptr;
  static inline Document* text_ = nullptr;
};

TEST_F(AccuracyReportTest, CsvIsOneTableOfEverySectionsRowsAndNotes) {
  const Csv& csv = CsvReport();
  ASSERT_FALSE(csv.header.empty());
  EXPECT_EQ(csv.header.front(), "section");
  EXPECT_EQ(csv.header.back(), "note");
  // Sorting a copy brings equal keys together for adjacent_find and leaves the header's order
  // alone. A key that came twice would overwrite its own field in every Row.
  std::vector<std::string> sorted = csv.header;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a key twice";
  // Rows come section by section, in the report's order; every row but a general note names a q.
  std::size_t expected = 1;
  for (const Row& row : csv.rows) {
    // The index only moves forward. Rows of the same section leave it where it is, a later section
    // moves it on, and a section that was already passed runs it to the end, where the ASSERT
    // fails. It starts at 1, so a row of "about", which is prose alone, fails too.
    while (expected < kSections.size() && row.at("section") != kSections[expected].key) {
      ++expected;
    }
    ASSERT_LT(expected, kSections.size()) << "section out of order: " << row.at("section");
    const bool generalNote = row.at("note").starts_with("p(Riv.) is computed only");
    EXPECT_EQ(row.at("q").empty(), generalNote) << row.at("section") << " " << row.at("note");
  }
  EXPECT_EQ(csv.rows.back().at("section"), "notes");
}

TEST_F(AccuracyReportTest, JsonIsTheCsvRowForRow) {
  QJsonParseError error;
  const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(*json_), &error);
  ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
  ASSERT_TRUE(json.isArray());
  const QJsonArray rows = json.array();
  const Csv& csv = CsvReport();
  ASSERT_EQ(static_cast<std::size_t>(rows.size()), csv.rows.size());
  for (qsizetype r = 0; r < rows.size(); ++r) {
    const QJsonObject object = rows[r].toObject();
    const Row& row = csv.rows[static_cast<std::size_t>(r)];
    // The equal count rules out extra keys. A missing key gives an undefined value, which is
    // neither null, string nor double, so it fails below.
    EXPECT_EQ(static_cast<std::size_t>(object.size()), csv.header.size());
    for (const std::string& key : csv.header) {
      SCOPED_TRACE(testing::Message() << "row " << r << " " << key);
      const QJsonValue value = object[QString::fromStdString(key)];
      const std::string& field = row.at(key);
      // An empty csv field must be a json null, not an empty string. Strings are compared as text
      // and numbers after parsing, so 1e-06 and 0.000001 count as the same.
      if (field.empty()) {
        EXPECT_TRUE(value.isNull());
      } else if (value.isString()) {
        EXPECT_EQ(value.toString().toStdString(), field);
      } else {
        ASSERT_TRUE(value.isDouble());
        EXPECT_EQ(value.toDouble(), Number(field));
      }
    }
  }
}

// Markdown and text hold the same sections, prose, cells and notes; the cells are the csv's
// numbers as people read them.
TEST_F(AccuracyReportTest, EveryFormatCarriesTheSameNumbersAndNotes) {
  const Document& md = *markdown_;
  const Document& text = *text_;
  EXPECT_EQ(md.title, "Accuracy of KALVESTRO's numbers against the exact normal theory");
  EXPECT_EQ(text.title, md.title);
  ASSERT_EQ(md.sections.size(), kSections.size());
  ASSERT_EQ(text.sections.size(), kSections.size());
  for (std::size_t s = 0; s < kSections.size(); ++s) {
    const SectionShape& shape = kSections[s];
    const Section& m = md.sections[s];
    const Section& t = text.sections[s];
    SCOPED_TRACE(shape.key);
    EXPECT_EQ(m.title, shape.title);
    EXPECT_EQ(t.title, shape.title);
    EXPECT_EQ(t.paragraphs, m.paragraphs);
    EXPECT_EQ(t.notes, m.notes);
    const std::vector<const Row*> rows = CsvReport().Section(shape.key);
    // In this section each csv row is one note, in the same order. The notes of the other sections
    // are compared between markdown and text alone.
    if (shape.key == "notes") {
      ASSERT_EQ(rows.size(), m.notes.size());
      for (std::size_t n = 0; n < rows.size(); ++n) {
        EXPECT_EQ(rows[n]->at("note"), m.notes[n]);
      }
    }
    if (shape.columns == nullptr) {
      EXPECT_TRUE(m.headings.empty());
      continue;
    }
    std::vector<std::string> headings;
    for (const PeopleColumn& column : *shape.columns) {
      headings.push_back(column.heading);
    }
    EXPECT_EQ(m.headings, headings);
    EXPECT_EQ(t.headings, std::vector<std::string>{Joined(headings)});
    ASSERT_EQ(m.rows.size(), rows.size());
    ASSERT_EQ(t.rows.size(), rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
      std::vector<std::string> expected;
      for (const PeopleColumn& column : *shape.columns) {
        const std::string& field = rows[r]->at(column.key);
        if (field.empty()) {
          // A blank is an empty cell among the maxima and n/a elsewhere. It is tested first
          // because Number would fail on an empty field.
          expected.push_back(shape.key == "maxima" ? "" : "n/a");
        } else if (column.style == Style::Full || column.style == Style::Words) {
          expected.push_back(field);
        } else {
          expected.push_back(Shown(Number(field), column.style));
        }
      }
      EXPECT_EQ(m.rows[r], expected) << "row " << r;
      // The text's rows were cut at every blank, so the markdown's cells are cut the same way
      // before comparing. An empty cell adds no word, just as it leaves no trace in an aligned
      // line.
      std::vector<std::string> words;
      for (const std::string& cell : m.rows[r]) {
        const std::vector<std::string> cellWords = Words(cell);
        words.insert(words.end(), cellWords.begin(), cellWords.end());
      }
      EXPECT_EQ(t.rows[r], words) << "row " << r;
    }
  }
}

TEST_F(AccuracyReportTest, ThresholdRowsAreTheSearchBesideTheTheoryDownTo1e6Percent) {
  const std::vector<const Row*> rows = CsvReport().Section("thresholds");
  ASSERT_FALSE(rows.empty());
  // Pins both ends of the list, so the loop below cannot pass on a table that has lost its
  // smallest or largest p(FA).
  EXPECT_EQ(At(*rows.front(), "pfa"), 0.000001);
  EXPECT_EQ(At(*rows.back(), "pfa"), kLargestPfa);
  for (const Row* row : rows) {
    const double pfa = At(*row, "pfa");
    SCOPED_TRACE(pfa);
    const double q = SearchedQ(pfa);
    // Exact equality is meant here and below: the test calls the same functions with the p(FA)
    // read from the csv, so a field printed with too few digits fails.
    EXPECT_EQ(At(*row, "q"), q);
    EXPECT_EQ(At(*row, "tail_of_q"), ExactTailPercent(q));
    EXPECT_EQ(At(*row, "q_exact"), ExactThreshold(pfa));
    EXPECT_EQ(At(*row, "q_error"), q - ExactThreshold(pfa));
    EXPECT_EQ(At(*row, "tail_ratio"), ExactTailPercent(q) / pfa);
  }
  // 130,600 times the rate asked at 1e-6 %: 0.13062384487695546 % over 1e-6 %, to 50 digits.
  EXPECT_NEAR(At(*rows.front(), "tail_ratio"), 130623.84487695546, 1e-8);
}

TEST_F(AccuracyReportTest, AskedRowsAreTheWindowsPForThePFaAskedAgainstTheExactQ) {
  const std::vector<const Row*> rows = CsvReport().Section("asked");
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(At(*rows.front(), "pfa"), 0.000001);
  // Records that the row for p(FA) 0.01 % and d = 10 was met. Without it, a report that lost this
  // row would skip the two fixed checks and still pass.
  bool example = false;
  for (const Row* row : rows) {
    const double pfa = At(*row, "pfa");
    const double d = At(*row, "d");
    SCOPED_TRACE(testing::Message() << pfa << " " << d);
    const double q = SearchedQ(pfa);
    const Calculation p = WindowPercent(q, d);
    ASSERT_EQ(p.outcome, CalcOutcome::Computed);
    // The theory uses its own exact q here, not the searched one, so the difference holds the
    // error of the threshold as well as that of the percentage.
    const double exact = ExactDetectionPercent(ExactThreshold(pfa), d);
    EXPECT_EQ(At(*row, "q"), q);
    EXPECT_EQ(At(*row, "q_exact"), ExactThreshold(pfa));
    EXPECT_EQ(At(*row, "p_riv"), p.value);
    EXPECT_EQ(At(*row, "p_exact"), exact);
    EXPECT_EQ(At(*row, "p_error"), p.value - exact);
    EXPECT_EQ(row->at("p_exact_at_q"), "");
    if (pfa == 0.01 && d == 10) {
      // The window says 56.05 % where the theory, to 50 digits, says 28.885294298619334 %.
      example = true;
      EXPECT_EQ(Shown(p.value, Style::ShownPercent), "56.05");
      EXPECT_NEAR(exact, 28.885294298619334, 1e-13);
    }
  }
  EXPECT_TRUE(example);
}

TEST_F(AccuracyReportTest, DetectionRowsAreTheWindowsPAgainstTheExactAtTheSameQ) {
  for (const char* section : {"detection_10", "detection_1", "detection_0.1"}) {
    const std::vector<const Row*> rows = CsvReport().Section(section);
    ASSERT_FALSE(rows.empty());
    for (const Row* row : rows) {
      const double pfa = At(*row, "pfa");
      const double q = SearchedQ(pfa);
      const double d = At(*row, "d");
      SCOPED_TRACE(testing::Message() << section << " " << d);
      // The csv's p(FA), taken as text, must complete the section's name: "0.1" gives
      // "detection_0.1".
      EXPECT_EQ(section, "detection_" + row->at("pfa"));
      EXPECT_EQ(At(*row, "q"), q);
      const Calculation p = WindowPercent(q, d);
      EXPECT_EQ(At(*row, "p_riv"), p.value);
      // Both sides use the searched q, so the threshold's own error stays out of this difference.
      EXPECT_EQ(At(*row, "p_exact_at_q"), ExactDetectionPercent(q, d));
      EXPECT_EQ(At(*row, "p_error_at_q"), p.value - ExactDetectionPercent(q, d));
      EXPECT_EQ(row->at("p_exact"), "");
    }
  }
}

// The smallest Si/Ni on the 0.01 dB grid whose p(Riv.) reaches the target, for the receiver named.
TEST_F(AccuracyReportTest, RequirementsAreTheSmallestSiNiOnTheGridThatReachesTheTarget) {
  const std::vector<const Row*> rows = CsvReport().Section("requirements");
  ASSERT_EQ(rows.size(), 9u);
  for (const Row* row : rows) {
    const double pfa = At(*row, "pfa");
    const double pd = At(*row, "pd");
    const double bw = At(*row, "bw");
    const double rc = At(*row, "rc");
    const double snr = At(*row, "snr_db");
    SCOPED_TRACE(testing::Message() << pfa << " " << pd);
    EXPECT_EQ(bw, 1000);
    EXPECT_EQ(rc, 10);
    const double q = SearchedQ(pfa);
    EXPECT_EQ(At(*row, "q"), q);
    // Recovers the whole number of 0.01 dB steps. Dividing it by 100 must give back the very same
    // double, which proves that the value lies on the grid: 12.34 gives 1234 steps and 12.34
    // again.
    const double steps = std::round(snr * 100);
    EXPECT_EQ(snr, steps / 100);
    const Calculation d = DetectionIndex(bw, rc, snr);
    EXPECT_EQ(At(*row, "d"), d.value);
    EXPECT_EQ(At(*row, "p_riv"), WindowPercent(q, d.value).value);
    EXPECT_GE(WindowPercent(q, d.value).value, pd);
    // The target is reached at this step and missed one step lower, so the crossing lies between
    // the two. The lower value is built from the step count, because subtracting 0.01 could land
    // beside the grid.
    EXPECT_LT(WindowPercent(q, DetectionIndex(bw, rc, (steps - 1) / 100).value).value, pd);
    EXPECT_EQ(At(*row, "snr_db_exact"), ExactRequiredSnrDb(pfa, bw, rc, pd));
    EXPECT_EQ(At(*row, "snr_db_error"), snr - ExactRequiredSnrDb(pfa, bw, rc, pd));
  }
}

// ---- The summaries, against the grids they name, computed here point by point.

using testing_grids::IndexGrid;
using testing_grids::PfaGrid;

// A maximum as the report gives it: its value and where (NaN where it names no place).
struct Found {
  double value = std::nan("");
  double pfa = std::nan("");
  double q = std::nan("");
  double d = std::nan("");

  // Compares sizes but keeps the sign: after 2, a value of -3 is kept as -3, and a later 3 does
  // not replace it. In all three Keep methods a NaN value means nothing is kept yet, and the
  // strict comparison lets the first of equals stay, so the order of the scan settles ties.
  void KeepSize(const Found& f) {
    if (std::isnan(value) || std::fabs(f.value) > std::fabs(value)) {
      *this = f;
    }
  }
  void KeepLargest(const Found& f) {
    if (std::isnan(value) || f.value > value) {
      *this = f;
    }
  }
  void KeepSmallest(const Found& f) {
    if (std::isnan(value) || f.value < value) {
      *this = f;
    }
  }
};

// The extremes found by scanning the grids. Names with Below leave out the p(FA) whose q is the
// highest, and the vectors hold one entry each for p(FA) 10, 1 and 0.1 %, in that order.
struct BruteForce {
  Found qError, qErrorBelow, largestRatio, smallestRatio;
  double highestQ = -INFINITY, lowestQ = INFINITY;
  double smallestPfaAtHighest = INFINITY, largestPfaAtHighest = -INFINITY;
  double largestPfaAtLowest = -INFINITY;
  Found asked, askedBelow;
  std::vector<Found> atQError, atQLargest;
  std::vector<double> atQAbove100;
  std::size_t distinctQs = 0;
  Found overall;
};

BruteForce Compute() {
  BruteForce b;
  const std::vector<double> pfas = PfaGrid();
  std::vector<double> qs;
  // This pass must finish before the next one starts: whether a q lies below the highest is known
  // only when all of them have been searched.
  for (double pfa : pfas) {
    qs.push_back(SearchedQ(pfa));
    b.highestQ = std::max(b.highestQ, qs.back());
    b.lowestQ = std::min(b.lowestQ, qs.back());
  }
  for (std::size_t p = 0; p < pfas.size(); ++p) {
    const double error = qs[p] - ExactThreshold(pfas[p]);
    const double ratio = ExactTailPercent(qs[p]) / pfas[p];
    b.qError.KeepSize({error, pfas[p], qs[p]});
    b.largestRatio.KeepLargest({ratio, pfas[p], qs[p]});
    b.smallestRatio.KeepSmallest({ratio, pfas[p], qs[p]});
    // Splits the grid: below the highest q the error competes for qErrorBelow, and at the highest
    // q the range of p(FA) that share it is widened. Plain comparison of doubles works because
    // both sides come from the same list.
    if (qs[p] < b.highestQ) {
      b.qErrorBelow.KeepSize({error, pfas[p], qs[p]});
    } else {
      b.smallestPfaAtHighest = std::min(b.smallestPfaAtHighest, pfas[p]);
      b.largestPfaAtHighest = std::max(b.largestPfaAtHighest, pfas[p]);
    }
    if (qs[p] == b.lowestQ) {
      b.largestPfaAtLowest = std::max(b.largestPfaAtLowest, pfas[p]);
    }
  }
  const std::vector<double> coarse = IndexGrid(10);
  for (std::size_t p = 0; p < pfas.size(); ++p) {
    const double exactQ = ExactThreshold(pfas[p]);
    for (double d : coarse) {
      // Each searched q is set against the theory at the exact q of the same p(FA), as in the
      // asked section.
      const Found error{DetectionPercentAt(qs[p], d).value - ExactDetectionPercent(exactQ, d),
                        pfas[p], qs[p], d};
      b.asked.KeepSize(error);
      if (qs[p] < b.highestQ) {
        b.askedBelow.KeepSize(error);
      }
    }
  }
  const std::vector<double> fine = IndexGrid(100);
  for (double pfa : {10.0, 1.0, 0.1}) {
    const double q = SearchedQ(pfa);
    Found error, largest;
    double above100 = std::nan("");
    for (double d : fine) {
      const double p = WindowPercent(q, d).value;
      error.KeepSize({p - ExactDetectionPercent(q, d), pfa, q, d});
      largest.KeepLargest({p, pfa, q, d});
      // Keeps the first d that passes 100 % and ignores the later ones. It stays NaN if none does,
      // and the notes' check chooses its wording by that.
      if (p > 100 && std::isnan(above100)) {
        above100 = d;
      }
    }
    b.atQError.push_back(error);
    b.atQLargest.push_back(largest);
    b.atQAbove100.push_back(above100);
  }
  // Each q once, as the p(FA) grid first gives it: that order settles a tie.
  std::vector<double> distinct;
  for (double q : qs) {
    if (std::find(distinct.begin(), distinct.end(), q) == distinct.end()) {
      distinct.push_back(q);
    }
  }
  b.distinctQs = distinct.size();
  for (double q : distinct) {
    for (double d : fine) {
      // The p(FA) is NaN because several of them can share one q, so this maximum names no p(FA)
      // and the report's field must be empty.
      b.overall.KeepSize(
          {DetectionPercentAt(q, d).value - ExactDetectionPercent(q, d), std::nan(""), q, d});
    }
  }
  return b;
}

// Reads an empty field as NaN, the mark Found uses for a place that is not named.
Found FoundIn(const Row& row) {
  const auto number = [&row](const char* key) {
    return row.at(key).empty() ? std::nan("") : Number(row.at(key));
  };
  return {number("value"), number("pfa"), number("q"), number("d")};
}

void ExpectFound(const Row& row, const Found& expected) {
  SCOPED_TRACE(row.at("measure") + " over " + row.at("grid"));
  const Found found = FoundIn(row);
  EXPECT_EQ(found.value, expected.value);
  // NaN is not equal to itself, so two places that are both unnamed need this test. The value
  // above has no such allowance: a maximum must have one.
  const auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
  EXPECT_TRUE(same(found.pfa, expected.pfa)) << found.pfa << " " << expected.pfa;
  EXPECT_TRUE(same(found.q, expected.q)) << found.q << " " << expected.q;
  EXPECT_TRUE(same(found.d, expected.d)) << found.d << " " << expected.d;
}

TEST_F(AccuracyReportTest, MaximaAreTheExtremesOfTheWholeGridsTheyName) {
  const BruteForce b = Compute();
  const std::vector<const Row*> rows = CsvReport().Section("maxima");
  ASSERT_EQ(rows.size(), 13u);
  ExpectFound(*rows[0], b.qError);
  ExpectFound(*rows[1], b.qErrorBelow);
  ExpectFound(*rows[2], b.largestRatio);
  ExpectFound(*rows[3], b.smallestRatio);
  ExpectFound(*rows[4], b.asked);
  ExpectFound(*rows[5], b.askedBelow);
  // Two rows for each q, the largest error and then the largest p(Riv.): k = 1 reads rows 8 and 9,
  // for p(FA) 1 %.
  for (std::size_t k = 0; k < 3; ++k) {
    ExpectFound(*rows[6 + 2 * k], b.atQError[k]);
    ExpectFound(*rows[7 + 2 * k], b.atQLargest[k]);
  }
  ExpectFound(*rows[12], b.overall);
  EXPECT_EQ(rows[12]->at("grid"),
            "the " + std::to_string(b.distinctQs) + " q of p(FA) 1e-06 to 49.5, d 0 to 40 by 0.01");
  const std::vector<std::string> below = {rows[1]->at("measure"), rows[5]->at("measure")};
  for (const std::string& measure : below) {
    EXPECT_TRUE(measure.ends_with(" where q < " + Shown(b.highestQ, Style::ShownQ))) << measure;
  }

  // The notes say the same, in words.
  const std::vector<const Row*> notes = CsvReport().Section("notes");
  ASSERT_EQ(notes.size(), 8u);
  // Checks the q a note belongs to, where NaN means none, and that each part occurs somewhere in
  // its text. The parts are built from the computed extremes, so a number in the prose that
  // differs from the grids fails.
  const auto expectNote = [&notes](std::size_t n, double q, const std::vector<std::string>& parts) {
    SCOPED_TRACE(notes[n]->at("note"));
    if (std::isnan(q)) {
      EXPECT_EQ(notes[n]->at("q"), "");
    } else {
      EXPECT_EQ(Number(notes[n]->at("q")), q);
    }
    for (const std::string& part : parts) {
      EXPECT_NE(notes[n]->at("note").find(part), std::string::npos) << part;
    }
  };
  const std::string pinned = Shown(b.highestQ, Style::ShownQ);
  expectNote(0, b.highestQ,
             {"from " + Value(b.smallestPfaAtHighest) + " % up to " + Value(b.largestPfaAtHighest) +
                  " % gives the same q, " + pinned,
              "exact false-alarm rate is " + Value(ExactTailPercent(b.highestQ)) + " %",
              "at " + Value(b.largestRatio.pfa) + " % it is " + Value(b.largestRatio.value) +
                  " times the rate asked"});
  expectNote(1, b.lowestQ,
             {"the largest, " + Value(b.largestPfaAtLowest) +
              " %, gives q = " + Shown(b.lowestQ, Style::ShownQ) + "."});
  // The same example as in the asked section, p(FA) 0.01 % and d = 10, now expected in the prose
  // with six digits.
  const double exampleQ = SearchedQ(0.01);
  expectNote(
      2, b.asked.q,
      {"up to " + Value(std::fabs(b.asked.value)) + " percentage points",
       "(at p(FA) " + Value(b.asked.pfa) + " %, d = " + Value(b.asked.d) + ")",
       "p(Riv.) is " + Value(WindowPercent(exampleQ, 10).value) + " % where the theory gives " +
           Value(ExactDetectionPercent(ExactThreshold(0.01), 10)) + " %",
       "up to " + Value(std::fabs(b.askedBelow.value)) + " points from it (at p(FA) " +
           Value(b.askedBelow.pfa) + " %, d = " + Value(b.askedBelow.d) + ")"});
  const double q10 = SearchedQ(10);
  expectNote(3, q10,
             {Value(WindowPercent(q10, 0).value) + " % at q = 1.29",
              "exact tail is " + Value(ExactTailPercent(q10)) + " %"});
  for (std::size_t k = 0; k < 3; ++k) {
    const Found& largest = b.atQLargest[k];
    const std::string reach = Value(largest.value) + " % at d = " + Value(largest.d);
    // The computed grid decides which sentence the note must hold, so the prose has to change if
    // p(Riv.) starts or stops passing 100 %. The three notes are numbers 4 to 6, in the order of
    // the vectors.
    if (std::isnan(b.atQAbove100[k])) {
      expectNote(4 + k, largest.q, {"stays at or below 100 %", reach});
    } else {
      expectNote(4 + k, largest.q,
                 {"passes 100 % from d = " + Value(b.atQAbove100[k]) + " on", reach});
    }
  }
  expectNote(7, std::nan(""), {"0 <= d <= 40", "(n/a in text and markdown"});
}

}  // namespace
}  // namespace kalvestro
