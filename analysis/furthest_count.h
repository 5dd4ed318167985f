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

// What a reader takes of a table that grows to an end: whether it has, and its count.
struct PublishedCount {
  bool settled;
  std::size_t count;
};

// The flag first, as growers raise the count to the last before they set it: a count read after
// the flag says settled is the final one, where one read before it may be from before the end.
// Of any flag and count with atomic loads, so that a test can end the table between the two.
template <typename Flag, typename Count>
PublishedCount ReadPublished(const Flag& settled, const Count& count) {
  const bool ended = settled.load(std::memory_order_acquire);
  return {ended, count.load(std::memory_order_acquire)};
}

}  // namespace kalvestro
