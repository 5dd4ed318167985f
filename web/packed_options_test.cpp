#include "web/packed_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kalvestro {
namespace {

// A count as the page's worker writes it: four bytes, the lowest first.
std::string Count(unsigned count) {
  return std::string{static_cast<char>(count & 0xFF), static_cast<char>((count >> 8) & 0xFF),
                     static_cast<char>((count >> 16) & 0xFF), static_cast<char>(count >> 24)};
}

struct Packing {
  std::string packed;
  std::vector<std::pair<std::string, std::string>> given;
};

TEST(PackedOptionsTest, EveryByteOfAValueReachesTheReader) {
  const std::string nul("1\0002", 3);
  const std::string long_value(300, '7');
  const Packing cases[] = {
      {"", {}},
      {Count(1) + "d" + Count(3) + nul, {{"d", nul}}},
      {Count(3) + "pfa" + Count(0), {{"pfa", ""}}},
      {Count(2) + "bw" + Count(300) + long_value + Count(2) + "rc" + Count(2) + "10",
       {{"bw", long_value}, {"rc", "10"}}},
      {Count(1) + "d" + Count(1) + "1" + Count(1) + "d" + Count(1) + "2", {{"d", "1"}, {"d", "2"}}},
      // Cut short (never so from the page): what is there, no more.
      {Count(5) + "title" + Count(9) + "ab", {{"title", "ab"}}},
  };
  for (const Packing& packing : cases) {
    std::vector<std::pair<std::string, std::string>> unpacked;
    for (const GivenOption& option : UnpackOptions(packing.packed)) {
      unpacked.emplace_back(option.name, option.value);
    }
    EXPECT_EQ(unpacked, packing.given);
  }
}

}  // namespace
}  // namespace kalvestro
