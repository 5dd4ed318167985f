// kalvestro-table's commands for the page: the options read by the program's own reading of its
// command line, the tables written as it prints them, the charts' pictures as it draws them, and
// its refusals in its own words.
#ifndef _GNU_SOURCE
#define _GNU_SOURCE  // fopencookie
#endif
#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_picture.h"
#include "chart/roc_picture.h"
#include "chart/roc_series.h"
#include "formats/format.h"
#include "formats/output.h"
#include "formats/table_stream.h"
#include "options/given_options.h"
#include "options/option_table.h"
#include "options/read_request.h"
#include "tables/point_tables.h"
#include "tables/question_checks.h"
#include "tables/refusal.h"
#include "text/json_string.h"
#include "text/out_of_memory.h"
#include "web/chart_layout_api.h"
#include "web/packed_options.h"

// The rows written so far, as the table grows: the page shows how far a long table is.
EM_JS(void, kalvestro_rows_written, (double rows), {
  if (Module["onRows"]) {
    Module["onRows"](rows);
  }
});

// How many rows the table will have, before the first.
EM_JS(void, kalvestro_rows_expected, (double rows), {
  if (Module["onRowsExpected"]) {
    Module["onRowsExpected"](rows);
  }
});

namespace {

using kalvestro::Command;

// What the last call gave: its output, or the reason it was refused, and then the options the
// refusal blames, one a line.
std::string result;
std::string blamed;

enum class Status : int { Done = 0, Failed = 1, Refused = 2 };

const kalvestro::CommandEntry& CommandOf(const char* name) {
  return kalvestro::CommandNamed({name});
}

// The options the page packed, size bytes at options.
kalvestro::OptionValues Unpacked(const char* options, double size) {
  return kalvestro::ValuesOf(
      kalvestro::UnpackOptions(std::string_view(options, static_cast<std::size_t>(size))));
}

// A stream whose bytes go to the result, counting the rows (lines) as they come.
struct Counted {
  std::string* text;
  double rows = 0;
};

ssize_t WriteCounted(void* cookie, const char* bytes, std::size_t size) {
  auto* counted = static_cast<Counted*>(cookie);
  counted->text->append(bytes, size);
  counted->rows += static_cast<double>(std::count(bytes, bytes + size, '\n'));
  kalvestro_rows_written(counted->rows);
  return static_cast<ssize_t>(size);
}

void WriteTable(const kalvestro::Question& request) {
  kalvestro_rows_expected(static_cast<double>(kalvestro::RowCount(request.points)));
  Counted counted{&result};
  cookie_io_functions_t functions{};
  functions.write = WriteCounted;
  std::FILE* stream = fopencookie(&counted, "w", functions);
  if (stream == nullptr) {
    throw std::bad_alloc();
  }
  {
    kalvestro::Output out(stream);
    if (request.command == Command::Required) {
      kalvestro::WriteRequired(request, out);
    } else {
      kalvestro::WriteSweep(request, out);
    }
    out.Finish();
  }
  std::fclose(stream);
}

// The question of sweep or required, its options packed.
kalvestro::Question TableQuestion(const char* command, const char* options, double size) {
  const kalvestro::CommandEntry& entry = CommandOf(command);
  if (entry.command != Command::Sweep && entry.command != Command::Required) {
    kalvestro::Refuse(std::string("the page's tables are sweep and required, not ") + command);
  }
  return kalvestro::ReadRequest(entry, Unpacked(options, size));
}

template <typename Work>
int Answer(Work work) {
  result.clear();
  blamed.clear();
  try {
    work();
    return static_cast<int>(Status::Done);
  } catch (const kalvestro::Refusal& refusal) {
    result = refusal.reason;
    for (const std::string& field : refusal.fields) {
      blamed += (blamed.empty() ? "" : "\n") + field;
    }
    return static_cast<int>(Status::Refused);
  } catch (const std::bad_alloc&) {
    result = kalvestro::kOutOfMemory;
    return static_cast<int>(Status::Failed);
  }
}

}  // namespace

extern "C" {

// The table of sweep or required, its options packed (web/packed_options.h; format among them):
// a Status; the output, or the refusal's reason, in kalvestro_result().
EMSCRIPTEN_KEEPALIVE int kalvestro_table(const char* command, const char* options, double size) {
  return Answer([&] { WriteTable(TableQuestion(command, options, size)); });
}

// The table as the page shows it, options as for kalvestro_table (no format): its caption,
// headings, rows and notes as the records of Format::Cells (formats/table_stream.h).
EMSCRIPTEN_KEEPALIVE int kalvestro_shown_table(const char* command, const char* options,
                                               double size) {
  return Answer([&] {
    kalvestro::Question question = TableQuestion(command, options, size);
    question.format = kalvestro::Format::Cells;
    WriteTable(question);
  });
}

// roc's picture and its layout with the page's fonts as JSON, options as for kalvestro_table (out
// among them): a Status, the chart or the refusal's reason (a chart too small among them) in
// kalvestro_result().
EMSCRIPTEN_KEEPALIVE int kalvestro_roc_picture(const char* options, double size) {
  return Answer([&] {
    const kalvestro::Question request =
        kalvestro::ReadRequest(CommandOf("roc"), Unpacked(options, size));
    const kalvestro::PageChart chart = kalvestro::PageChartOf(kalvestro::PictureOf(
        kalvestro::RocSeriesOf(request.points, request.chart), request.points, request.chart));
    if (!chart.refusal.empty()) {
      kalvestro::Refuse({chart.option}, chart.refusal);
    }
    result = chart.json;
  });
}

// The kinds of the shown table's records and its marks, for the page's reading of them, in this
// order: caption, headings, alignments, row, note, the cells' separator, a column of words.
EMSCRIPTEN_KEEPALIVE const char* kalvestro_cell_marks() {
  static constexpr std::array kMarks{kalvestro::kCaptionRecord,    kalvestro::kHeadingsRecord,
                                     kalvestro::kAlignmentsRecord, kalvestro::kRowRecord,
                                     kalvestro::kNoteRecord,       kalvestro::kCellSeparator,
                                     kalvestro::kWordsColumn,      '\0'};
  return kMarks.data();
}

EMSCRIPTEN_KEEPALIVE const char* kalvestro_result() {
  return result.data();
}

EMSCRIPTEN_KEEPALIVE double kalvestro_result_size() {
  return static_cast<double>(result.size());
}

// The options the last refusal blamed, without dashes, one a line, the one to mend first first.
EMSCRIPTEN_KEEPALIVE const char* kalvestro_refusal_fields() {
  return blamed.c_str();
}

// The words of a Failed status, for the page's own failures of memory.
EMSCRIPTEN_KEEPALIVE const char* kalvestro_out_of_memory() {
  return kalvestro::kOutOfMemory;
}

// Gives the result's memory back: a long table's may be hundreds of megabytes.
EMSCRIPTEN_KEEPALIVE void kalvestro_release_result() {
  std::string().swap(result);
}

// The program's options and commands as its help gives them, as JSON: the page's fields and
// their labels come from there, and the chart's palette.
EMSCRIPTEN_KEEPALIVE const char* kalvestro_program_options() {
  result = "{\"options\":[";
  for (const kalvestro::OptionEntry& option : kalvestro::Options()) {
    result += result.back() == '[' ? "{\"name\":" : ",{\"name\":";
    result += kalvestro::JsonString(option.name);
    result += ",\"value\":";
    result += kalvestro::JsonString(option.valueName);
    result += ",\"description\":";
    result += kalvestro::JsonString(option.description);
    result += ",\"choices\":[";
    for (const std::string& choice : option.choices) {
      result += result.back() == '[' ? "" : ",";
      result += kalvestro::JsonString(choice);
    }
    result += "]}";
  }
  result += "],\"commands\":[";
  for (const kalvestro::CommandEntry& command : kalvestro::Commands()) {
    result += result.back() == '[' ? "{\"name\":" : ",{\"name\":";
    result += kalvestro::JsonString(command.name);
    result += ",\"brief\":";
    result += kalvestro::JsonString(command.brief);
    result += ",\"options\":[";
    for (const std::string& option : command.options) {
      result += result.back() == '[' ? "" : ",";
      result += kalvestro::JsonString(option);
    }
    result += "]}";
  }
  result += "],\"palette\":[";
  for (const std::uint32_t colour : kalvestro::kChartPalette) {
    result += (result.back() == '[' ? "" : ",") + std::to_string(colour);
  }
  result += "],\"maxRows\":" + std::to_string(kalvestro::kMaxRows) + "}";
  return result.c_str();
}

}  // extern "C"
