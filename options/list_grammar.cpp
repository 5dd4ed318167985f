/*
 * Turns the text of one LIST option into numbers. ListOf cuts it at commas, sends an item with a
 * colon to RangeOf and any other to NumberOf, and appends the results in the order typed. The
 * whole text travels down with each item, so that a refusal can show the bad item and still hint
 * at a decimal comma elsewhere in the list. Faults leave through RefuseOption, which throws, so a
 * list comes back complete or not at all.
 */
#include "options/list_grammar.h"

#include <algorithm>

#include "tables/limits.h"
#include "tables/question_checks.h"
#include "text/byte_text.h"
#include "text/strict_number.h"
#include "text/value_range.h"

namespace kalvestro {

namespace {

// What a refusal adds when the option's text holds a comma that may be a decimal one.
std::string CommaHint(std::string_view whole) {
  return whole.find(',') == std::string_view::npos
             ? ""
             : " (in " + Quoted(whole) + ", ',' separates values; the decimal point is '.')";
}

double NumberOf(std::string_view option, std::string_view text, std::string_view whole) {
  const StrictNumber read = ReadStrictNumber(text);
  switch (read.fault) {
    case NumberFault::None:
      // -0 is 0: it prints so.
      return read.value == 0 ? 0.0 : read.value;
    case NumberFault::OutOfRange:
      RefuseOption(option, Quoted(text) + " is out of the range of numbers" + CommaHint(whole));
    case NumberFault::NotFinite:
      RefuseOption(option, Quoted(text) + " is not a finite number" + CommaHint(whole));
    case NumberFault::NotANumber:
      break;
  }
  RefuseOption(option, Quoted(text) + " is not a number" + CommaHint(whole));
}

std::vector<double> RangeOf(std::string_view option, std::string_view text,
                            std::string_view whole) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t colon = text.find(':', start);
    // On the last part colon is npos, and npos - start is a count past the end, which substr cuts
    // to the rest of the text.
    parts.push_back(text.substr(start, colon - start));
    if (colon == std::string_view::npos) {
      break;
    }
    start = colon + 1;
  }
  if (parts.size() != 3) {
    RefuseOption(option, Quoted(text) + " is neither a number nor FROM:TO:STEP");
  }
  for (std::string_view part : parts) {
    // Run for its refusals only, the value being dropped: ExpandRange works from the texts, and a
    // part that is no number is named by itself before that.
    NumberOf(option, part, whole);
  }
  ValueRange range = ExpandRange(parts[0], parts[1], parts[2], kMaxRows);
  switch (range.fault) {
    case RangeFault::None:
      return std::move(range.points);
    case RangeFault::StepNotPositive:
      RefuseOption(option, "STEP " + std::string(parts[2]) + " is not above 0");
    case RangeFault::ToBelowFrom:
      RefuseOption(option,
                   "TO " + std::string(parts[1]) + " is below FROM " + std::string(parts[0]));
    case RangeFault::TooManyDigits:
      RefuseOption(option, Quoted(text) + " needs more than " + std::to_string(kRangeDigits) +
                               " digits to count its points exactly");
    case RangeFault::ExponentTooLarge:
      RefuseOption(option, Quoted(text) + " has an exponent larger than " +
                               std::to_string(kLargestRangeExponent) +
                               " in size, too large to count its points");
    case RangeFault::TooManyPoints:
      break;
  }
  RefuseOption(option, Quoted(text) + " gives more than " + std::to_string(kMaxRows) + " points");
}

}  // namespace

std::vector<double> ListOf(std::string_view option, std::string_view whole, Inputs inputs) {
  if (inputs == Inputs::Point && whole.find_first_of(",:") != std::string_view::npos) {
    RefuseOption(
        option,
        Quoted(whole) +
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
      // Single numbers are appended without this check, so values may already hold more than the
      // limit; the min keeps the unsigned subtraction from wrapping. With a limit of 10 and 12
      // values, 10 - min(10, 12) leaves room for 0.
      if (range.size() > kMaxRows - std::min(kMaxRows, values.size())) {
        RefuseOption(option,
                     Quoted(whole) + " gives more than " + std::to_string(kMaxRows) + " values");
      }
      values.insert(values.end(), range.begin(), range.end());
    }
    if (comma == std::string_view::npos) {
      break;
    }
    start = comma + 1;
  }
  // The hint goes along for a case such as --pfa 0,5, which reads as the two values 0 and 5
  // although 0 is outside the bounds of p(FA).
  CheckValues(option, values, Asker{}, CommaHint(whole));
  return values;
}

}  // namespace kalvestro
