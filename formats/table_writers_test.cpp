#include "formats/table_writers.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "formats/output.h"
#include "formats/table_stream.h"

namespace kalvestro {
namespace {

// Two rows: a number column, a column with a blank cell, and words that need quoting.
Table Sample() {
  return {{{"p(FA) %", "pfa"}, {"p(Riv.) %", "p_riv"}, {"note", "note"}},
          {{NumberCell("10"), NumberCell("54.95"), WordsCell("plain")},
           {NumberCell("0.1"), NumberCell(std::nullopt), WordsCell("a \"quoted\", |piped| note")}}};
}

TEST(TableWritersTest, TextAlignsNumbersRightAndWordsLeft) {
  // The heading "p(FA) %" is 7 wide, so 10 gets five spaces before it. The last column is of words
  // and ends without padding.
  EXPECT_EQ(TextTable(Sample()),
            "p(FA) %  p(Riv.) %  note\n"
            "     10      54.95  plain\n"
            "    0.1        n/a  a \"quoted\", |piped| note\n");
}

TEST(TableWritersTest, TextMeasuresCharactersNotBytes) {
  // Measured in bytes, "≤" would be 3 wide and push y two places to the right.
  const Table table{{{"x", "x"}, {"y", "y"}}, {{WordsCell("≤"), NumberCell("1")}}};
  EXPECT_EQ(TextTable(table), "x  y\n≤  1\n");
}

TEST(TableWritersTest, MarkdownEscapesPipesAndDropsLeadingSpaces) {
  EXPECT_EQ(MarkdownTable(Sample()),
            "| p(FA) % | p(Riv.) % | note |\n"
            "| ---: | ---: | --- |\n"
            "| 10 | 54.95 | plain |\n"
            "| 0.1 | n/a | a \"quoted\", \\|piped\\| note |\n");
  const Table shown{{{"p(Riv.) %", "p_riv"}}, {{NumberCell("   54.95")}}};
  EXPECT_EQ(MarkdownTable(shown), "| p(Riv.) % |\n| ---: |\n| 54.95 |\n");
}

// The cells a page shows: as markdown shows them (no spaces around, no escaped pipes, n/a for a
// blank), the caption and the note records of their own.
TEST(TableWritersTest, CellsAreMarkdownsCellsAsRecords) {
  const std::array columns{Column{"p(Riv.) %", "p_riv"}, Column{"note", "note", true}};
  std::string text;
  Output out(text);
  WriteCaption(out, Format::Cells, "p(FA) 10 %");
  TableStream table(out, Format::Cells, columns);
  RowCells cells;
  cells.Number("   54.95");
  cells.Words("a |piped| note ");
  table.Write(cells);
  cells.Clear();
  cells.Blank();
  cells.Words("");
  table.Write(cells);
  table.End();
  WriteNote(out, Format::Cells, "no signal needed");
  out.Finish();
  EXPECT_EQ(text,
            "Cp(FA) 10 %\n"
            "Hp(Riv.) %\x1fnote\n"
            "Anw\n"
            "R54.95\x1f"
            "a |piped| note\n"
            "Rn/a\x1f\n"
            "Nnote: no signal needed\n");
}

// A table without rows still says its headings.
TEST(TableWritersTest, CellsOfNoRowsAreTheHeadings) {
  const std::array columns{Column{"d", "d"}};
  std::string text;
  Output out(text);
  TableStream table(out, Format::Cells, columns);
  table.End();
  out.Finish();
  EXPECT_EQ(text, "Hd\nAn\n");
}

TEST(TableWritersTest, CsvLeavesBlankFieldsEmptyAndQuotesWhereNeeded) {
  EXPECT_EQ(CsvTable(Sample()),
            "pfa,p_riv,note\n"
            "10,54.95,plain\n"
            "0.1,,\"a \"\"quoted\"\", |piped| note\"\n");
}

// A line break in a field is quoted, or a reader would take it for the end of the row.
TEST(TableWritersTest, CsvQuotesLineBreaks) {
  const Table table{{{"note", "note"}, {"x", "x"}},
                    {{WordsCell("two\nlines"), NumberCell("1")},
                     {WordsCell("carriage\rreturn"), NumberCell("2")}}};
  EXPECT_EQ(CsvTable(table), "note,x\n\"two\nlines\",1\n\"carriage\rreturn\",2\n");
}

TEST(TableWritersTest, JsonGivesNullForBlankCellsAndQuotesOnlyWords) {
  EXPECT_EQ(JsonArray(Sample()),
            "[\n"
            "  {\"pfa\": 10, \"p_riv\": 54.95, \"note\": \"plain\"},\n"
            "  {\"pfa\": 0.1, \"p_riv\": null, \"note\": \"a \\\"quoted\\\", |piped| note\"}\n"
            "]\n");
  // One object takes only the first row, with no indent and no brackets around it.
  EXPECT_EQ(JsonObject(Sample()), "{\"pfa\": 10, \"p_riv\": 54.95, \"note\": \"plain\"}\n");
  EXPECT_EQ(JsonArray(Table{{{"a", "a"}}, {}}), "[]\n");
}

TEST(TableWritersTest, JsonStringEscapesControlCharacters) {
  EXPECT_EQ(JsonString("a\\b\n\x01"), "\"a\\\\b\\u000a\\u0001\"");
}

}  // namespace
}  // namespace kalvestro
