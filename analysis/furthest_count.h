#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>

namespace kalvestro {

// Raises a table's published count to grown, never lowering it, and returns the count now
// published. Threads that grow a table at once each write the entries they reach (the same values)
// and publish how far they got: the furthest stands, and nothing waits for anything.
inline std::size_t PublishFurthest(std::atomic<std::size_t>& count, std::size_t grown) {
  std::size_t seen = count.load(std::memory_order_acquire);
  while (seen < grown && !count.compare_exchange_weak(seen, grown, std::memory_order_acq_rel,
                                                      std::memory_order_acquire)) {
  }
  return std::max(seen, grown);
}

}  // namespace kalvestro
