/*
 * Runs the filter over the whole 16-bit range, then over chosen control codes, punctuation and
 * values outside a byte.
 */
#include "text/accept_key.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

namespace kalvestro {
namespace {

// AcceptKey changes its argument in place, so this filters a copy and returns it. The code must
// fit 16 bits to arrive unchanged.
std::int16_t Filtered(int code) {
  auto key = static_cast<std::int16_t>(code);
  AcceptKey(key);
  return key;
}

TEST(AcceptKey, KeepsExactlyTheThirteenNumberKeys) {
  constexpr std::string_view kAdmitted = "0123456789.-\b";
  int kept = 0;
  // The counter is an int so that it can pass INT16_MAX and end the loop, which a 16-bit one never
  // could.
  for (int code = INT16_MIN; code <= INT16_MAX; ++code) {
    const bool admitted =
        code > 0 && code <= 255 && kAdmitted.find(static_cast<char>(code)) != kAdmitted.npos;
    const std::int16_t filtered = Filtered(code);
    EXPECT_EQ(filtered, admitted ? code : 0) << "code " << code;
    kept += filtered != 0 ? 1 : 0;
  }
  // Counted from what the filter kept, over every 16-bit code.
  EXPECT_EQ(kept, 13);
}

TEST(AcceptKey, DiscardsTheControlCodesOfEditingShortcuts) {
  for (const int code : std::initializer_list<int>{3, 13, 22, 24, 27, ' ', ',', 'e', 'E', '+'}) {
    EXPECT_EQ(Filtered(code), 0) << "code " << code;
  }
  // Backspace is the one control code that survives.
  EXPECT_EQ(Filtered(8), 8);
}

TEST(AcceptKey, DiscardsCodesOutsideTheTypedRange) {
  // 256 + '1' and -256 + '1' must not pass as '1' through a narrowing.
  for (const int code : {-1, 256, 256 + '1', -256 + '1', 1000, -32768, 32767}) {
    EXPECT_EQ(Filtered(code), 0) << "code " << code;
  }
}

}  // namespace
}  // namespace kalvestro
