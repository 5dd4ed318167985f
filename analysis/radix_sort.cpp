/*
 * Sorts by key from the lowest 11-bit digit to the highest, scattering the items into a buffer and
 * swapping it in. One read of the input yields the histograms for every pass, since passes move
 * items but never change keys.
 */
#include "analysis/radix_sort.h"

#include <array>

namespace kalvestro {
namespace {

constexpr int kDigitBits = 11;
// Rounds up: (64 + 10) / 11 gives 6 passes, the last holding only the top 9 bits.
constexpr int kPasses = (64 + kDigitBits - 1) / kDigitBits;
constexpr std::size_t kBuckets = std::size_t{1} << kDigitBits;

using Histogram = std::array<std::size_t, kBuckets>;

std::size_t Digit(std::uint64_t key, int pass) {
  return (key >> (pass * kDigitBits)) & (kBuckets - 1);
}

// One counting pass gives the histograms of every digit.
std::array<Histogram, kPasses> CountDigits(const std::vector<KeyedIndex>& items) {
  std::array<Histogram, kPasses> counts{};
  for (const KeyedIndex& item : items) {
    for (int pass = 0; pass < kPasses; ++pass) {
      ++counts[pass][Digit(item.key, pass)];
    }
  }
  return counts;
}

}  // namespace

void RadixSort(std::vector<KeyedIndex>& items) {
  const std::array<Histogram, kPasses> counts = CountDigits(items);
  std::vector<KeyedIndex> buffer(items.size());
  for (int pass = 0; pass < kPasses; ++pass) {
    const Histogram& count = counts[pass];
    // A digit that all keys share leaves the order as it is.
    if (items.empty() || count[Digit(items.front().key, pass)] == items.size()) {
      continue;
    }
    Histogram start;
    std::size_t next = 0;
    for (std::size_t bucket = 0; bucket < kBuckets; ++bucket) {
      start[bucket] = next;
      next += count[bucket];
    }
    // Walking the items in order and filling each bucket upwards keeps equal digits in order, so
    // the work of earlier passes survives.
    for (const KeyedIndex& item : items) {
      buffer[start[Digit(item.key, pass)]++] = item;
    }
    items.swap(buffer);
  }
}

}  // namespace kalvestro
