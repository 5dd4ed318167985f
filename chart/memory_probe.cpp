/*
 * Asks the kernel for a private anonymous mapping and gives it straight back if granted.
 */
#include "chart/memory_probe.h"

#include <sys/mman.h>

namespace kalvestro {

bool CannotMap(std::size_t bytes) {
  void* probe = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (probe == MAP_FAILED) {
    return true;
  }
  munmap(probe, bytes);
  return false;
}

}  // namespace kalvestro
