/*
 * Computes the points or the requirement a request asks for and returns them as one finished
 * string in its format. Formats for people get rounded values, and a single point is laid out as a
 * captioned table with one row per quantity; the other formats get full precision, one row per
 * point. The request's BW and RC lists must not be empty, since their first values are read
 * unchecked.
 */
#include "cli/point_tables.h"

#include "analysis/exact_theory.h"
#include "analysis/operating_points.h"
#include "analysis/requirement.h"
#include "cli/number_text.h"
#include "cli/table.h"
#include "cli/table_writers.h"
#include "text/display_patterns.h"

namespace kalvestro {

namespace {

// onePoint matters to JSON alone: true gives a bare object, false an array of rows.
std::string Rendered(const Table& table, Format format, bool onePoint) {
  switch (format) {
    case Format::Csv:
      return CsvTable(table);
    case Format::Json:
      return onePoint ? JsonObject(table) : JsonArray(table);
    case Format::Markdown:
      return MarkdownTable(table);
    case Format::Text:
      break;
  }
  // Text leaves the switch to end here, so every path returns a string.
  return TextTable(table);
}

// A caption line above a table for people.
std::string Captioned(const std::string& caption, const Table& table, Format format) {
  return caption + "\n\n" + Rendered(table, format, true);
}

// A value that has no text becomes an empty string, so a caption can still be put together.
std::string Full(double value) {
  return FullText(value).value_or("");
}

// Cells are matched to columns by position alone, so both row forms below must keep the order of
// this header.
Table PointTable(const std::vector<OperatingPoint>& points, bool forPeople) {
  Table table{{{"p(FA) %", "pfa"},
               {"q", "q"},
               {"Si/Ni dB", "snr_db"},
               {"d", "d"},
               {"p(Riv.) %", "p_riv"},
               {"p(D) exact %", "p_exact"}},
              {}};
  table.rows.reserve(points.size());
  for (const OperatingPoint& point : points) {
    if (forPeople) {
      // p(FA) and Si/Ni keep their full text even for people; only the values worked out from them
      // are rounded to display patterns.
      table.rows.push_back(
          {NumberCell(FullText(point.pfa)), NumberCell(ShownText(point.q, kThresholdPattern)),
           NumberCell(FullText(point.snrDb)), NumberCell(ShownText(point.d, kIndexPattern)),
           NumberCell(ShownText(point.pRiv, kPercentPattern)),
           NumberCell(ShownText(point.pExact, kPercentPattern))});
    } else {
      table.rows.push_back({NumberCell(FullText(point.pfa)), NumberCell(FullText(point.q)),
                            NumberCell(FullText(point.snrDb)), NumberCell(FullText(point.d)),
                            NumberCell(FullText(point.pRiv)), NumberCell(FullText(point.pExact))});
    }
  }
  return table;
}

// The columns of a single point's table for people.
const std::vector<Column> kQuantityColumns = {
    {"", "quantity"}, {"window", "window"}, {"full precision", "full"}, {"exact", "exact"}};

// An empty string passed here is a value that is present but blank, not the same as nullopt, which
// stands for no value at all.
std::vector<Cell> QuantityRow(const char* quantity, std::optional<std::string> shown,
                              std::optional<std::string> full, std::optional<std::string> exact) {
  return {WordsCell(quantity), NumberCell(std::move(shown)), NumberCell(std::move(full)),
          NumberCell(std::move(exact))};
}

}  // namespace

std::string SweepOutput(const Request& request) {
  const auto points =
      OperatingPoints(request.pfas, request.bws.front(), request.rcs.front(), request.snrDb);
  // A sweep passes false even when it has one row, so its JSON is an array whatever the number of
  // points.
  return Rendered(PointTable(points, ForPeople(request.format)), request.format, false);
}

std::string DetectionOutput(const Request& request) {
  const auto points =
      OperatingPoints(request.pfas, request.bws.front(), request.rcs.front(), request.snrDb);
  const OperatingPoint& point = points.at(0);
  if (!ForPeople(request.format)) {
    return Rendered(PointTable(points, false), request.format, true);
  }
  // The exact column sets a reference beside the window's figure: the exact threshold for q and
  // pExact for p(Riv.). d has none, so its cell is blank.
  const Table table{kQuantityColumns,
                    {QuantityRow("q", ShownText(point.q, kThresholdPattern), FullText(point.q),
                                 FullText(ExactThreshold(point.pfa))),
                     QuantityRow("d", ShownText(point.d, kIndexPattern), FullText(point.d), ""),
                     QuantityRow("p(Riv.) %", ShownText(point.pRiv, kPercentPattern),
                                 FullText(point.pRiv), FullText(point.pExact))}};
  const std::string caption = "p(FA) " + Full(point.pfa) + " %, BW " + Full(request.bws.front()) +
                              " Hz, RC " + Full(request.rcs.front()) + " s, Si/Ni " +
                              Full(point.snrDb) + " dB";
  return Captioned(caption, table, request.format);
}

// Works backwards from a wanted p(Riv.) to the Si/Ni that reaches it, using the first value of
// each list. Only pfas is read with at(), which throws on an empty list.
std::string RequiredOutput(const Request& request) {
  const double pfa = request.pfas.at(0);
  const Requirement found =
      FindRequirement(pfa, request.pds.front(), request.bws.front(), request.rcs.front());
  // Only a computed outcome gives an Si/Ni; with any other, snrDb is not read and the cell gets no
  // value.
  const std::optional<std::string> snr =
      found.snr.outcome == CalcOutcome::Computed ? FullText(found.snr.snrDb) : std::nullopt;
  if (!ForPeople(request.format)) {
    const Table table{
        {{"p(FA) %", "pfa"},
         {"q", "q"},
         {"p(Riv.) wanted %", "pd"},
         {"Si/Ni dB", "snr_db"},
         {"d", "d"},
         {"p(Riv.) %", "p_riv"},
         {"Si/Ni dB exact", "snr_db_exact"}},
        {{NumberCell(FullText(pfa)), NumberCell(FullText(found.q)), NumberCell(FullText(found.pd)),
          NumberCell(snr), NumberCell(FullText(found.d)), NumberCell(FullText(found.pRiv)),
          NumberCell(FullText(found.snrDbExact))}}};
    return Rendered(table, request.format, true);
  }
  // Si/Ni has a blank window cell and shows its figure in full precision next to the exact one.
  const Table table{
      kQuantityColumns,
      {QuantityRow("q", ShownText(found.q, kThresholdPattern), FullText(found.q),
                   FullText(ExactThreshold(pfa))),
       QuantityRow("Si/Ni dB", "", snr, FullText(found.snrDbExact)),
       QuantityRow("d", ShownText(found.d, kIndexPattern), FullText(found.d), ""),
       QuantityRow("p(Riv.) %", ShownText(found.pRiv, kPercentPattern), FullText(found.pRiv), "")}};
  const std::string caption = "p(FA) " + Full(pfa) + " %, p(Riv.) wanted " +
                              Full(request.pds.front()) + " %, BW " + Full(request.bws.front()) +
                              " Hz, RC " + Full(request.rcs.front()) + " s";
  return Captioned(caption, table, request.format);
}

}  // namespace kalvestro
