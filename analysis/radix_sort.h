#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kalvestro {

struct KeyedIndex {
  std::uint64_t key;
  std::size_t index;
};

// Sorts by key, ascending and stable, in a few linear passes over the digits of the keys: for the
// bit patterns of non-negative doubles, whose order as integers is their order as numbers, it
// beats a comparison sort (the sweep's benchmark measures both).
void RadixSort(std::vector<KeyedIndex>& items);

}  // namespace kalvestro
