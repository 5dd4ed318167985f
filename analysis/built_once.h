#pragma once

#include <atomic>

namespace kalvestro {

// The one T of the process, made at first use without a lock: a thread that finds none builds its
// own and offers it; the first offer is kept, later ones are thrown away. Nothing waits, so a
// process forked while a thread builds can only build again, never block. The slot is never
// emptied: a thread still at work while the process exits finds the value whole.
template <typename T>
const T& BuiltOnce(std::atomic<const T*>& slot) {
  if (const T* built = slot.load(std::memory_order_acquire)) {
    return *built;
  }
  const T* mine = new T;
  const T* expected = nullptr;
  if (slot.compare_exchange_strong(expected, mine, std::memory_order_acq_rel,
                                   std::memory_order_acquire)) {
    return *mine;
  }
  delete mine;
  return *expected;
}

}  // namespace kalvestro
