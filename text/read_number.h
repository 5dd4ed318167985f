#pragma once

#include <string_view>

namespace kalvestro {

// Reads the number at the start of an entry text, leniently: spaces, tabs and line feeds are
// ignored anywhere, reading stops at the first character that cannot continue the number, and a
// text without digits reads as 0. Takes an optional sign, decimals with '.', an exponent after E or
// D, and &H / &O integers. Never returns NaN; a value beyond the range of a double reads as an
// infinity.
double ReadNumber(std::string_view text);

}  // namespace kalvestro
