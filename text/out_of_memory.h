#pragma once

namespace kalvestro {

// What every part of the program says when memory runs out, in the program, its chart drawing and
// the page alike.
inline constexpr char kOutOfMemory[] = "out of memory";

}  // namespace kalvestro
