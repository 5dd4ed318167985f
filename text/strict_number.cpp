// The command line's numbers: the whole text one finite decimal, in any locale.

#include "text/strict_number.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "text/char_conversion.h"

namespace kalvestro {

StrictNumber ReadStrictNumber(std::string_view text) {
  // from_chars takes a '-' but not a '+'; a second sign after the '+' stays a fault.
  if (text.starts_with('+') && !text.substr(1).starts_with('-')) {
    text.remove_prefix(1);
  }
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = FromChars(text.data(), end, value, std::chars_format::general);
  if (error == std::errc::result_out_of_range) {
    return {NumberFault::OutOfRange, 0};
  }
  if (error != std::errc{} || stop != end) {
    return {NumberFault::NotANumber, 0};
  }
  if (!std::isfinite(value)) {
    return {NumberFault::NotFinite, 0};
  }
  return {NumberFault::None, value};
}

}  // namespace kalvestro
