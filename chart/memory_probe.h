#pragma once

#include <cstddef>

namespace kalvestro {

// Whether a block of this many bytes cannot be mapped now: how a library's failure that names no
// reason (a crash, the loader's "failed to map segment", a text Qt measures as nothing) is told to
// come from running out of memory. Safe in a signal handler.
bool CannotMap(std::size_t bytes);

// A block that is still to be had where memory has not run out.
inline constexpr std::size_t kMemoryProbe = 8 << 20;

}  // namespace kalvestro
