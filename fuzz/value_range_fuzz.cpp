#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "text/strict_number.h"
#include "text/value_range.h"

namespace {

constexpr std::size_t kMostPoints = 10'000;

[[noreturn]] void Fail() {
  std::abort();
}

}  // namespace

// The input as FROM:TO:STEP. Whatever the texts, a range that expands starts at the double nearest
// FROM, never passes the one nearest TO, climbs, and holds no more points than allowed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t first = bytes.find(':');
  const std::size_t second = first == std::string_view::npos ? first : bytes.find(':', first + 1);
  if (second == std::string_view::npos) {
    return 0;
  }
  const std::string_view texts[] = {bytes.substr(0, first),
                                    bytes.substr(first + 1, second - first - 1),
                                    bytes.substr(second + 1)};
  double values[3];
  for (int i = 0; i < 3; ++i) {
    const kalvestro::StrictNumber read = kalvestro::ReadStrictNumber(texts[i]);
    if (read.fault != kalvestro::NumberFault::None) {
      return 0;
    }
    values[i] = read.value;
  }
  const kalvestro::ValueRange range =
      kalvestro::ExpandRange(texts[0], texts[1], texts[2], kMostPoints);
  if (range.fault != kalvestro::RangeFault::None) {
    return 0;
  }
  if (range.points.empty() || range.points.size() > kMostPoints ||
      range.points.front() != values[0] || range.points.back() > values[1]) {
    Fail();
  }
  for (std::size_t k = 1; k < range.points.size(); ++k) {
    if (!(range.points[k] >= range.points[k - 1])) {
      Fail();
    }
  }
  return 0;
}
