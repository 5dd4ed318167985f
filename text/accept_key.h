#pragma once

#include <cstdint>

namespace kalvestro {

// Keystroke filter of the entry fields: keeps the code of a digit, '.', '-' or backspace and sets
// any other to 0, which discards the keystroke.
void AcceptKey(std::int16_t& keyAscii);

}  // namespace kalvestro
