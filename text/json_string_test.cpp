/*
 * Checks JsonString against a table of raw texts and their exact quoted forms, from the empty
 * string to multi-byte UTF-8.
 */
#include "text/json_string.h"

#include <gtest/gtest.h>

#include <string>

namespace kalvestro {
namespace {

struct Quoting {
  std::string text;
  std::string json;
};

TEST(JsonStringTest, EscapesQuotesBackslashesAndEveryControlCharacter) {
  // The explicit length 3 keeps the NUL inside the string; built from the pointer alone, it would
  // end after "1".
  const Quoting cases[] = {
      {"", R"("")"},
      {"p(FA) %", R"("p(FA) %")"},
      {"say \"hi\"", R"("say \"hi\"")"},
      {"a\\b", R"("a\\b")"},
      {std::string("1\0002", 3), R"("1\u00002")"},
      {"line\nnext\ttab\r", R"("line\u000anext\u0009tab\u000d")"},
      {"\x1f\x7f", "\"\\u001f\x7f\""},
      {"Si/Ni \xc2\xb1 \xe2\x80\xae", "\"Si/Ni \xc2\xb1 \xe2\x80\xae\""},
  };
  for (const Quoting& quoting : cases) {
    EXPECT_EQ(JsonString(quoting.text), quoting.json) << quoting.json;
  }
}

}  // namespace
}  // namespace kalvestro
