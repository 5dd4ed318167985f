/*
 * Counts a pattern's fraction placeholders and joins its leading literals to digits the caller has
 * already rounded, so no rounding happens here.
 */
#include "text/pattern_text.h"

#include <algorithm>

namespace kalvestro {
namespace {

constexpr char kPlaceholder = '#';
constexpr char kPatternPoint = '.';

std::string_view LeadingLiterals(std::string_view pattern) {
  // An absent character gives npos, the largest size, so the minimum is the other's position, or
  // the whole pattern when both are absent.
  return pattern.substr(0, std::min(pattern.find(kPlaceholder), pattern.find(kPatternPoint)));
}

}  // namespace

std::size_t FractionPlaces(std::string_view pattern) {
  const std::size_t point = pattern.find(kPatternPoint);
  if (point == std::string_view::npos) {
    return 0;
  }
  const std::string_view after = pattern.substr(point + 1);
  return static_cast<std::size_t>(std::count(after.begin(), after.end(), kPlaceholder));
}

std::string DisplayText(bool negative, std::string_view pattern, std::string_view integer,
                        std::string_view fraction, std::string_view decimalSeparator) {
  // All zeros gives npos, held to the size, so "0" becomes empty and 0.5 shows as ".5".
  integer.remove_prefix(std::min(integer.find_first_not_of('0'), integer.size()));
  // All zeros gives npos, and npos + 1 wraps to 0, leaving an empty fraction.
  fraction = fraction.substr(0, fraction.find_last_not_of('0') + 1);
  const std::string_view leading = LeadingLiterals(pattern);
  std::string text;
  text.reserve(leading.size() + 1 + integer.size() + decimalSeparator.size() + fraction.size());
  text += leading;
  // Even a negative value that rounds to nothing keeps its sign: a d below 0 gives no probability.
  if (negative) {
    text += '-';
  }
  text += integer;
  text += decimalSeparator;
  text += fraction;
  return text;
}

}  // namespace kalvestro
