#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "text/display_patterns.h"
#include "text/format_pattern.h"

namespace {

// A rendered finite value is never empty: the separator is always written.
void Check(double value, std::string_view pattern, std::string_view separator) {
  const std::string text = kalvestro::FormatPattern(value, pattern, separator);
  if (std::isfinite(value) && text.find(separator) == std::string::npos) {
    std::abort();
  }
}

}  // namespace

// The first 8 bytes are the value's bits, the rest a decimal separator.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < sizeof(double)) {
    return 0;
  }
  double value;
  std::memcpy(&value, data, sizeof value);
  const std::string_view separator(reinterpret_cast<const char*>(data) + sizeof value,
                                   size - sizeof value);
  for (const std::string_view pattern :
       {kalvestro::kThresholdPattern, kalvestro::kIndexPattern, kalvestro::kPercentPattern}) {
    Check(value, pattern, separator);
  }
  return 0;
}
