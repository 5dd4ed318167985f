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

// What reorders, breaks or hides the rest of a line is written as its bytes, as the controls are;
// the characters beside those ranges stay as they are.
TEST(ByteTextTest, DirectionLineAndInvisibleCharactersAreEscaped) {
  const struct {
    const char* bytes;
    const char* shown;
  } kCases[] = {
      // U+202E right-to-left override; U+2066 and U+2069, an isolate and its end
      {"a\xe2\x80\xaegpj.svg", "a\\xe2\\x80\\xaegpj.svg"},
      {"\xe2\x81\xa6x\xe2\x81\xa9", "\\xe2\\x81\\xa6x\\xe2\\x81\\xa9"},
      // U+2028 and U+2029, line and paragraph separators
      {"one\xe2\x80\xa8two\xe2\x80\xa9", "one\\xe2\\x80\\xa8two\\xe2\\x80\\xa9"},
      // U+200F right-to-left mark, U+061C Arabic letter mark, U+FEFF byte-order mark
      {"\xe2\x80\x8f\xd8\x9c", "\\xe2\\x80\\x8f\\xd8\\x9c"},
      {"two\xef\xbb\xbfwords", "two\\xef\\xbb\\xbfwords"},
      // Their neighbours U+2027, U+202F, U+2065, U+206A, U+00A0 and U+FEFE are shown
      {"\xe2\x80\xa7\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa\xc2\xa0\xef\xbb\xbe",
       "\xe2\x80\xa7\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa\xc2\xa0\xef\xbb\xbe"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Printable(c.bytes), c.shown) << c.shown;
  }
}

TEST(ByteTextTest, QuotedIsPrintableBetweenQuotes) {
  EXPECT_EQ(Quoted(""), "''");
  EXPECT_EQ(Quoted("10,5"), "'10,5'");
  EXPECT_EQ(Quoted("a\nb\xff"), "'a\\nb\\xff'");
}

}  // namespace
}  // namespace kalvestro
