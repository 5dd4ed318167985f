/*
 * Pins the exact escaped text for control characters, invalid bytes and valid multibyte
 * characters.
 */
#include "text/byte_text.h"

#include <gtest/gtest.h>

namespace kalvestro {
namespace {

TEST(ByteTextTest, PrintableIsOneLineOfWhatTheBytesHold) {
  EXPECT_EQ(Printable("new\nline"), "new\\nline");
  EXPECT_EQ(Printable("\x1b[31mred"), "\\x1b[31mred");
  // DEL too is a control character: a terminal may act on it.
  EXPECT_EQ(Printable("10\x7f"), "10\\x7f");
  EXPECT_EQ(Printable("\xff.svg"), "\\xff.svg");
  // The literal is split because a hex escape takes every hex digit that follows, so the '2' would
  // join \x9b.
  EXPECT_EQ(Printable("\xc2\x9b"
                      "2J"),
            "\\xc2\\x9b2J");
  EXPECT_EQ(Printable("back\\slash"), "back\\\\slash");
  EXPECT_EQ(Printable("\xc3\xa9t\xc3\xa9 \xf0\x9f\x93\x88"), "\xc3\xa9t\xc3\xa9 \xf0\x9f\x93\x88");
  // These bytes would encode the surrogate U+D800, so each is escaped on its own.
  EXPECT_EQ(Printable("\xed\xa0\x80"), "\\xed\\xa0\\x80");
}

TEST(ByteTextTest, QuotedIsPrintableBetweenQuotes) {
  EXPECT_EQ(Quoted(""), "''");
  EXPECT_EQ(Quoted("10,5"), "'10,5'");
  EXPECT_EQ(Quoted("a\nb\xff"), "'a\\nb\\xff'");
}

}  // namespace
}  // namespace kalvestro
