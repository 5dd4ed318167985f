#include "cli/argument_bytes.h"

#include <gtest/gtest.h>

#include "text/byte_text.h"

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
                              "\xef\xbb\xbf",
                              "a\xef\xbb\xbf"
                              "b.svg",
                              ""};

TEST(ArgumentBytesTest, BytesComeBackExactlyFromTheirText) {
  for (const char* name : kNames) {
    EXPECT_EQ(BytesOfText(TextOfBytes(name)), name) << Printable(name);
  }
  // Valid UTF-8 reads as the text it is.
  EXPECT_EQ(TextOfBytes("\xc3\xa9t\xc3\xa9"), QString::fromUtf8("\xc3\xa9t\xc3\xa9"));
  EXPECT_NE(TextOfBytes("\xe9"), TextOfBytes("\xea"));
  // A byte-order mark is a character like any other, wherever it stands.
  EXPECT_EQ(TextOfBytes("1\xef\xbb\xbf"), QStringView(u"1\uFEFF").toString());
  EXPECT_EQ(TextOfBytes("\xef\xbb\xbf"), QString(QChar(0xFEFF)));
}

}  // namespace
}  // namespace kalvestro
