// One table streamed in text, markdown, csv or json, row by row through a fixed buffer.

#include "formats/table_stream.h"

#include <algorithm>

#include "text/json_string.h"

namespace kalvestro {

namespace {

// Width on a terminal: UTF-8 continuation bytes take no room.
std::size_t DisplayWidth(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    // Continuation bytes have the form 10xxxxxx, so the three bytes E2 89 A4 of ≤ count as one.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

std::string_view CellText(const RowCells& row, std::size_t i) {
  return row.IsBlank(i) ? kBlankCell : row.Text(i);
}

void AppendCsvField(Output& out, std::string_view text) {
  // A quote inside the field is reason enough to quote it: a "b" becomes "a ""b""".
  if (text.find_first_of(",\"\n\r") == std::string_view::npos) {
    out.Append(text);
    return;
  }
  out.Append('"');
  for (char c : text) {
    out.Append(c);
    if (c == '"') {
      out.Append('"');
    }
  }
  out.Append('"');
}

// Spaces around a cell mean nothing in markdown; the percent display's leading ones go.
std::string_view Unpadded(std::string_view cell) {
  // For a cell of nothing but spaces the search gives npos; the min turns that into the whole
  // length, leaving the cell empty.
  cell.remove_prefix(std::min(cell.find_first_not_of(' '), cell.size()));
  return cell;
}

const std::string_view kNoteLead = "note: ";

}  // namespace

// In Cells the caption is one record, so it must hold no line feed. Elsewhere a blank line parts
// it from the table, which markdown needs to see the table as a block of its own.
void WriteCaption(Output& out, Format format, std::string_view caption) {
  if (format == Format::Cells) {
    out.Append(kCaptionRecord);
    out.Append(caption);
    out.Append('\n');
    return;
  }
  out.Append(caption);
  out.Append("\n\n");
}

void WriteNote(Output& out, Format format, std::string_view note) {
  if (format == Format::Cells) {
    out.Append(kNoteRecord);
  } else {
    out.Append('\n');
  }
  out.Append(kNoteLead);
  out.Append(note);
  out.Append('\n');
}

void AppendJsonString(Output& out, std::string_view text) {
  PutJsonString(text, [&](char c) { out.Append(c); });
}

// columns_ is a span and texts_ holds views of the headings, so the caller's columns must outlive
// the stream. Widths start at the headings, and Measure only ever widens them.
TableStream::TableStream(Output& out, Format format, std::span<const Column> columns, Layout layout)
    : out_(out), format_(format), columns_(columns), layout_(layout) {
  for (const Column& column : columns_) {
    widths_.push_back(DisplayWidth(column.heading));
    std::string key;
    Output quoted(key);
    AppendJsonString(quoted, column.key);
    quoted.Append(": ");
    quoted.Finish();
    jsonKeys_.push_back(std::move(key));
  }
}

void TableStream::Measure(const RowCells& row) {
  // Goes by column, not by cell, so the row needs a cell for every column.
  for (std::size_t c = 0; c < widths_.size(); ++c) {
    if (!columns_[c].narrowerThanHeading) {
      widths_[c] = std::max(widths_[c], DisplayWidth(CellText(row, c)));
    }
  }
}

void TableStream::TextLine(std::span<const std::string_view> cells) {
  line_.clear();
  for (std::size_t c = 0; c < cells.size(); ++c) {
    if (c > 0) {
      line_ += "  ";
    }
    // In a column 7 wide, "10" gets 5 spaces. The min gives no padding to a cell wider than its
    // column; without it the unsigned subtraction would wrap to a huge count.
    const std::size_t padding = widths_[c] - std::min(widths_[c], DisplayWidth(cells[c]));
    if (!columns_[c].words) {
      line_.append(padding, ' ');
    }
    line_ += cells[c];
    if (columns_[c].words) {
      line_.append(padding, ' ');
    }
  }
  // A words column at the end leaves padding behind. On a line of only spaces npos + 1 is 0, so
  // the whole line goes.
  line_.erase(line_.find_last_not_of(' ') + 1);
  out_.Append(line_);
  out_.Append('\n');
}

void TableStream::MarkdownLine(std::span<const std::string_view> cells) {
  out_.Append('|');
  for (std::string_view cell : cells) {
    cell = Unpadded(cell);
    out_.Append(' ');
    for (char c : cell) {
      // A bare pipe would end the cell early and shift the rest of the row.
      if (c == '|') {
        out_.Append('\\');
      }
      out_.Append(c);
    }
    out_.Append(" |");
  }
  out_.Append('\n');
}

void TableStream::CellsRecord(char record, std::span<const std::string_view> cells) {
  out_.Append(record);
  for (std::size_t c = 0; c < cells.size(); ++c) {
    if (c > 0) {
      out_.Append(kCellSeparator);
    }
    // As markdown shows a cell: without the spaces around it.
    std::string_view cell = Unpadded(cells[c]);
    // If Unpadded left nothing, npos + 1 is 0 and no suffix is removed.
    cell.remove_suffix(cell.size() - (cell.find_last_not_of(' ') + 1));
    out_.Append(cell);
  }
  out_.Append('\n');
}

void TableStream::Header() {
  texts_.clear();
  for (const Column& column : columns_) {
    texts_.push_back(column.heading);
  }
  switch (format_) {
    case Format::Text:
      TextLine(texts_);
      break;
    case Format::Markdown:
      MarkdownLine(texts_);
      out_.Append('|');
      for (const Column& column : columns_) {
        out_.Append(column.words ? " --- |" : " ---: |");
      }
      out_.Append('\n');
      break;
    case Format::Cells:
      CellsRecord(kHeadingsRecord, texts_);
      out_.Append(kAlignmentsRecord);
      for (const Column& column : columns_) {
        out_.Append(column.words ? kWordsColumn : kNumberColumn);
      }
      out_.Append('\n');
      break;
    case Format::Csv:
      for (std::size_t c = 0; c < columns_.size(); ++c) {
        if (c > 0) {
          out_.Append(',');
        }
        AppendCsvField(out_, columns_[c].key);
      }
      out_.Append('\n');
      break;
    case Format::Json:
      if (layout_ == Layout::Rows) {
        out_.Append("[\n");
      }
      break;
  }
}

// A row may have no more cells than there are columns, as the cell index also picks the width or
// json key. The header waits for the first row, so in text all measuring must be done by then.
void TableStream::Write(const RowCells& row) {
  if (rows_++ == 0) {
    Header();
  } else if (format_ == Format::Json) {
    out_.Append(",\n");
  }
  switch (format_) {
    case Format::Text:
    case Format::Markdown:
    case Format::Cells:
      texts_.clear();
      for (std::size_t c = 0; c < row.size(); ++c) {
        texts_.push_back(CellText(row, c));
      }
      if (format_ == Format::Cells) {
        CellsRecord(kRowRecord, texts_);
      } else {
        format_ == Format::Text ? TextLine(texts_) : MarkdownLine(texts_);
      }
      break;
    case Format::Csv:
      // A blank cell's text is empty, so it gives an empty field without a case of its own.
      for (std::size_t c = 0; c < row.size(); ++c) {
        if (c > 0) {
          out_.Append(',');
        }
        // A number's text never holds a character that needs quoting.
        row.IsWords(c) ? AppendCsvField(out_, row.Text(c)) : out_.Append(row.Text(c));
      }
      out_.Append('\n');
      break;
    case Format::Json:
      out_.Append(layout_ == Layout::Rows ? "  {" : "{");
      for (std::size_t c = 0; c < row.size(); ++c) {
        if (c > 0) {
          out_.Append(", ");
        }
        out_.Append(jsonKeys_[c]);
        if (row.IsBlank(c)) {
          out_.Append("null");
        } else if (row.IsWords(c)) {
          AppendJsonString(out_, row.Text(c));
        } else {
          // Goes in bare, so the text has to be a number as json writes it.
          out_.Append(row.Text(c));
        }
      }
      out_.Append('}');
      break;
  }
}

// Json rows end without a line feed, leaving End to write it along with the closing bracket. The
// other formats end each line themselves and only lack a header when no row came.
void TableStream::End() {
  if (format_ != Format::Json) {
    if (rows_ == 0) {
      Header();
    }
    return;
  }
  if (layout_ == Layout::OneObject) {
    out_.Append(rows_ > 0 ? "\n" : "{}\n");
  } else {
    out_.Append(rows_ > 0 ? "\n]\n" : "[]\n");
  }
}

void WriteTable(Output& out, Format format, std::span<const Column> columns, const RowSource& rows,
                Layout layout) {
  TableStream table(out, format, columns, layout);
  if (table.NeedsMeasure()) {
    std::vector<bool> skipped;
    for (const Column& column : columns) {
      skipped.push_back(column.narrowerThanHeading);
    }
    RowCells measured(std::move(skipped));
    // Skipped columns arrive blank here, and Measure passes over those same columns, so their
    // "n/a" never counts towards a width.
    rows(measured, [&] { table.Measure(measured); });
  }
  RowCells cells;
  // The second pass skips nothing and must bring the same rows, or the widths will not fit.
  // Neither pass clears the cells, so the source has to do it between rows.
  rows(cells, [&] { table.Write(cells); });
  table.End();
}

}  // namespace kalvestro
