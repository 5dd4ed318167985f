#pragma once

#include <string_view>

namespace kalvestro {

enum class NumberFault { None, NotANumber, OutOfRange, NotFinite };

struct StrictNumber {
  NumberFault fault;
  double value;  // meaningful when fault is None
};

// Reads the whole text as one finite decimal number: an optional sign, digits with '.' as the
// decimal point, an optional exponent. Unlike the window's lenient reading, anything left over is a
// fault, and the locale never matters.
StrictNumber ReadStrictNumber(std::string_view text);

}  // namespace kalvestro
