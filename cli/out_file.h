#pragma once

#include <string>

namespace kalvestro {

// Refuses (tables/refusal.h) a chart file that cannot be written whole: its folder missing, a
// folder, a FIFO, a device or a socket, a loop of links. path as the bytes given.
void CheckOutFile(const std::string& path);

}  // namespace kalvestro
