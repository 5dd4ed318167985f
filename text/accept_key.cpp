/*
 * Filters a key code in place against a fixed set of characters.
 */
#include "text/accept_key.h"

#include <string_view>

namespace kalvestro {
namespace {

constexpr std::string_view kAdmitted = "0123456789.-\b";
constexpr std::int16_t kDiscarded = 0;
constexpr std::int16_t kHighestTypedCode = 255;

}  // namespace

void AcceptKey(std::int16_t& keyAscii) {
  // The range is checked before the narrowing to char, where 305 would become 49, the code of '1'.
  const bool typed = keyAscii > 0 && keyAscii <= kHighestTypedCode;
  if (!typed || kAdmitted.find(static_cast<char>(keyAscii)) == std::string_view::npos) {
    keyAscii = kDiscarded;
  }
}

}  // namespace kalvestro
