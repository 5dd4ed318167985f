#pragma once

#include <string_view>

#include "options/given_options.h"

namespace kalvestro {

// The page's fields as its tables' worker packs them: for each option its name, then its value,
// each a 32-bit little-endian count of bytes and the bytes. A value keeps every byte it was given,
// a NUL as any other, for the reader to take or refuse as the program's would.
GivenOptions UnpackOptions(std::string_view packed);

}  // namespace kalvestro
