/*
 * Checks RadixSort against std::stable_sort on the same items. Indexed numbers the keys by
 * position and the comparison covers those numbers too, so a sort that swapped equal keys would
 * fail.
 */
#include "analysis/radix_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <limits>
#include <random>
#include <vector>

namespace kalvestro {
namespace {

// Takes the items by value, so the reference copy and the radix sort both start from the same
// order.
void ExpectSortedAsStableSort(std::vector<KeyedIndex> items) {
  std::vector<KeyedIndex> expected = items;
  std::stable_sort(expected.begin(), expected.end(),
                   [](const KeyedIndex& a, const KeyedIndex& b) { return a.key < b.key; });
  RadixSort(items);
  ASSERT_EQ(items.size(), expected.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    ASSERT_EQ(items[i].key, expected[i].key) << i;
    ASSERT_EQ(items[i].index, expected[i].index) << i;
  }
}

std::vector<KeyedIndex> Indexed(const std::vector<std::uint64_t>& keys) {
  std::vector<KeyedIndex> items;
  for (const std::uint64_t key : keys) {
    items.push_back({key, items.size()});
  }
  return items;
}

TEST(RadixSort, SortsDoublesAsNumbersAndKeepsTiesInOrder) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> uniform(0.0, 5.0);
  std::vector<std::uint64_t> keys;
  for (int i = 0; i < 20000; ++i) {
    keys.push_back(std::bit_cast<std::uint64_t>(uniform(random)));
  }
  // Repeats, both zeros' neighbours, the smallest and largest doubles and infinity.
  for (int i = 0; i < 500; ++i) {
    // Copies of keys 0, 7, 14 up to 3493 give 500 ties whose two members lie far apart in the
    // input.
    keys.push_back(keys[i * 7]);
  }
  for (const double extreme :
       {0.0, std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(),
        std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity(), 0.0, 1.0,
        1.0}) {
    keys.push_back(std::bit_cast<std::uint64_t>(extreme));
  }
  ExpectSortedAsStableSort(Indexed(keys));
}

TEST(RadixSort, EveryDigitOfTheKey) {
  std::mt19937_64 random(11);
  std::vector<std::uint64_t> keys;
  for (int i = 0; i < 5000; ++i) {
    keys.push_back(random());
    // The shift leaves 24 random bits, so these keys are zero in the upper digits and mix with
    // keys that fill all 64 bits.
    keys.push_back(random() >> 40);
  }
  keys.push_back(std::numeric_limits<std::uint64_t>::max());
  keys.push_back(0);
  ExpectSortedAsStableSort(Indexed(keys));
}

// Four equal keys make every pass skip, while 3, 2, 1 differ in the lowest digit only, so a single
// pass moves them.
TEST(RadixSort, SmallAndUniformInputs) {
  ExpectSortedAsStableSort({});
  ExpectSortedAsStableSort(Indexed({42}));
  ExpectSortedAsStableSort(Indexed({5, 5, 5, 5}));
  ExpectSortedAsStableSort(Indexed({3, 2, 1}));
}

}  // namespace
}  // namespace kalvestro
