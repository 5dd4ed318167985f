#include "cli/byte_text.h"

#include <gtest/gtest.h>

namespace kalvestro {
namespace {

// Names a user may give: plain, UTF-8, Latin-1 bytes, lone and truncated sequences, overlong and
// surrogate forms, a four-byte character, and bytes that look like the escapes themselves.
const char* const kNames[] = {"chart.svg",
                              "\xc3\xa9t\xc3\xa9.png",
                              "\xe9t\xe9.pdf",
                              "\xff\xfe",
                              "\xe2\x82",
                              "\xc0\xaf",
                              "\xed\xa0\x80",
                              "\xf0\x9f\x93\x88.svg",
                              "\xed\xb2\x80 x",
                              "\xf4\x90\x80\x80",
                              "a\x80"
                              "b",
                              ""};

TEST(ByteTextTest, BytesComeBackExactlyFromTheirText) {
  for (const char* name : kNames) {
    EXPECT_EQ(BytesOfText(TextOfBytes(name)), name) << Printable(name);
  }
  // Valid UTF-8 reads as the text it is.
  EXPECT_EQ(TextOfBytes("\xc3\xa9t\xc3\xa9"), QString::fromUtf8("\xc3\xa9t\xc3\xa9"));
  EXPECT_NE(TextOfBytes("\xe9"), TextOfBytes("\xea"));
}

TEST(ByteTextTest, PrintableIsOneLineOfWhatTheBytesHold) {
  EXPECT_EQ(Printable("new\nline"), "new\\nline");
  EXPECT_EQ(Printable("\x1b[31mred"), "\\x1b[31mred");
  EXPECT_EQ(Printable("\xff.svg"), "\\xff.svg");
  EXPECT_EQ(Printable("\xc2\x9b"
                      "2J"),
            "\\xc2\\x9b2J");
  EXPECT_EQ(Printable("back\\slash"), "back\\\\slash");
  EXPECT_EQ(Printable("\xc3\xa9t\xc3\xa9 \xf0\x9f\x93\x88"), "\xc3\xa9t\xc3\xa9 \xf0\x9f\x93\x88");
  EXPECT_EQ(Printable("\xed\xa0\x80"), "\\xed\\xa0\\x80");
}

TEST(ByteTextTest, QuotedIsPrintableBetweenQuotes) {
  EXPECT_EQ(Quoted(""), "''");
  EXPECT_EQ(Quoted("10,5"), "'10,5'");
  EXPECT_EQ(Quoted("a\nb\xff"), "'a\\nb\\xff'");
}

}  // namespace
}  // namespace kalvestro
