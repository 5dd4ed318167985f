/*
 * Turns the text of a command-line option into a list of numbers, or refuses it with a message
 * that names the option and quotes the offending text. ListOf splits at commas and sends each item
 * either to NumberOf or, if it holds a colon, to RangeOf, which expands FROM:TO:STEP. Once the
 * whole list is read, each value goes through the bounds function the caller passed in. Such a
 * function returns empty text to accept a value, or words that complete "<value> is ..." to reject
 * it.
 */
#include "cli/list_grammar.h"

#include <algorithm>

#include "arith/detection_terms.h"
#include "arith/outcomes.h"
#include "arith/threshold.h"
#include "cli/refusal.h"
#include "text/byte_text.h"
#include "text/number_text.h"
#include "text/strict_number.h"
#include "text/value_range.h"

namespace kalvestro {

namespace {

std::string NumberText(double value) {
  return FullText(value).value_or("");
}

// What a refusal adds when the option's text holds a comma that may be a decimal one.
std::string CommaHint(std::string_view whole) {
  return whole.find(',') == std::string_view::npos
             ? ""
             : " (in " + Quoted(whole) + ", ',' separates values; the decimal point is '.')";
}

// The text is the piece being read, while whole is the full option text, needed only for the comma
// hint. The code counts on Refuse not returning: otherwise one case would run into the next and
// the end would be reached without a value.
double NumberOf(std::string_view option, std::string_view text, std::string_view whole) {
  const StrictNumber read = ReadStrictNumber(text);
  switch (read.fault) {
    case NumberFault::None:
      // -0 is 0: it prints so.
      return read.value == 0 ? 0.0 : read.value;
    case NumberFault::OutOfRange:
      Refuse(Dashed(option) + ": " + Quoted(text) + " is out of the range of numbers" +
             CommaHint(whole));
    case NumberFault::NotFinite:
      Refuse(Dashed(option) + ": " + Quoted(text) + " is not a finite number" + CommaHint(whole));
    case NumberFault::NotANumber:
      break;
  }
  Refuse(Dashed(option) + ": " + Quoted(text) + " is not a number" + CommaHint(whole));
}

std::vector<double> RangeOf(std::string_view option, std::string_view text,
                            std::string_view whole) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t colon = text.find(':', start);
    // On the last part colon is npos, and substr cuts the oversized count down to the rest of the
    // text.
    parts.push_back(text.substr(start, colon - start));
    if (colon == std::string_view::npos) {
      break;
    }
    start = colon + 1;
  }
  if (parts.size() != 3) {
    Refuse(Dashed(option) + ": " + Quoted(text) + " is neither a number nor FROM:TO:STEP");
  }
  // The results are dropped: this pass only makes a malformed part get refused by itself, before
  // ExpandRange reads the same texts.
  for (std::string_view part : parts) {
    NumberOf(option, part, whole);
  }
  ValueRange range = ExpandRange(parts[0], parts[1], parts[2], kMaxRows);
  switch (range.fault) {
    case RangeFault::None:
      // The move is needed because points is a member of a local, which a plain return would copy.
      return std::move(range.points);
    case RangeFault::StepNotPositive:
      Refuse(Dashed(option) + ": STEP " + std::string(parts[2]) + " is not above 0");
    case RangeFault::ToBelowFrom:
      Refuse(Dashed(option) + ": TO " + std::string(parts[1]) + " is below FROM " +
             std::string(parts[0]));
    case RangeFault::TooManyDigits:
      Refuse(Dashed(option) + ": " + Quoted(text) + " needs more than " +
             std::to_string(kRangeDigits) + " digits to count its points exactly");
    case RangeFault::ExponentTooLarge:
      Refuse(Dashed(option) + ": " + Quoted(text) + " has an exponent larger than " +
             std::to_string(kLargestRangeExponent) + " in size, too large to count its points");
    case RangeFault::TooManyPoints:
      break;
  }
  Refuse(Dashed(option) + ": " + Quoted(text) + " gives more than " + std::to_string(kMaxRows) +
         " points");
}

}  // namespace

std::vector<double> ListOf(std::string_view option, std::string_view whole, Inputs inputs,
                           Bounds bounds) {
  // A single-value command refuses separators before any parsing, so "0,5" gets this message
  // rather than becoming 0 and 5.
  if (inputs == Inputs::Point && whole.find_first_of(",:") != std::string_view::npos) {
    Refuse(Dashed(option) + ": " + Quoted(whole) +
           ": this command takes one value (',' separates values; the decimal point is '.')");
  }
  std::vector<double> values;
  for (std::size_t start = 0;;) {
    const std::size_t comma = whole.find(',', start);
    const std::string_view item = whole.substr(start, comma - start);
    if (item.find(':') == std::string_view::npos) {
      values.push_back(NumberOf(option, item, whole));
    } else {
      const std::vector<double> range = RangeOf(option, item, whole);
      // Single values are added without this check, so the list may already be longer than
      // kMaxRows; min then makes the remaining room 0 instead of letting the unsigned subtraction
      // wrap.
      if (range.size() > kMaxRows - std::min(kMaxRows, values.size())) {
        Refuse(Dashed(option) + ": " + Quoted(whole) + " gives more than " +
               std::to_string(kMaxRows) + " values");
      }
      values.insert(values.end(), range.begin(), range.end());
    }
    if (comma == std::string_view::npos) {
      break;
    }
    start = comma + 1;
  }
  // Bounds come after parsing, so a malformed later item is reported before an earlier value out
  // of bounds. With PdBounds, "0,5" parses as 0 and 5, then 0 is refused with the hint about the
  // decimal point.
  for (double value : values) {
    if (const std::string outside = bounds(value); !outside.empty()) {
      Refuse(Dashed(option) + ": " + NumberText(value) + " is " + outside + CommaHint(whole));
    }
  }
  return values;
}

std::string PfaBounds(double pfa) {
  return SearchTakesPfa(pfa) ? "" : "outside 0 < p(FA) <= " + NumberText(kLargestPfa);
}

std::string PdBounds(double pd) {
  return pd > 0 && pd <= kLargestPd ? "" : "outside 0 < p(Riv.) <= " + NumberText(kLargestPd);
}

std::string PositiveBounds(double value) {
  return value > 0 ? "" : "not above 0, where the window gives a p(Riv.)";
}

std::string IndexBounds(double d) {
  return IndexInRange(d) ? ""
                         : "outside " + NumberText(kLowestD) + " <= d <= " + NumberText(kHighestD) +
                               ", where the window gives a p(Riv.)";
}

// ListOf calls its bounds function unconditionally, so an option without limits passes this one.
std::string AnyBounds(double) {
  return "";
}

}  // namespace kalvestro
