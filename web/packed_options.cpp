#include "web/packed_options.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace kalvestro {

namespace {

constexpr std::size_t kCountBytes = 4;

// The next counted bytes of packed, which is left after them; all that is left if it is short.
std::string TakeCounted(std::string_view& packed) {
  std::uint32_t count = 0;
  for (std::size_t i = 0; i < kCountBytes && i < packed.size(); ++i) {
    count |= static_cast<std::uint32_t>(static_cast<unsigned char>(packed[i])) << (8 * i);
  }
  packed.remove_prefix(std::min(kCountBytes, packed.size()));
  std::string bytes(packed.substr(0, count));
  packed.remove_prefix(bytes.size());
  return bytes;
}

}  // namespace

GivenOptions UnpackOptions(std::string_view packed) {
  GivenOptions given;
  while (!packed.empty()) {
    std::string name = TakeCounted(packed);
    given.push_back({std::move(name), TakeCounted(packed)});
  }
  return given;
}

}  // namespace kalvestro
