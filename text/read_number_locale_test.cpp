#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "text/read_number.h"

namespace kalvestro {
namespace {

constexpr const char* kItalian = "it_IT.UTF-8";

// Runs in a C library switched to Italian, whose decimal separator is the comma: a reader that
// followed the locale would stop at the point.
class ReadNumberLocale : public testing::Test {
 protected:
  void SetUp() override {
    const char* locpath = std::getenv("LOCPATH");
    ASSERT_NE(std::setlocale(LC_ALL, kItalian), nullptr)
        << "the C library has no " << kItalian << " locale (LOCPATH "
        << (locpath != nullptr ? locpath : "unset")
        << "): the build makes one from Debian's locales package, which scripts/install-deps "
           "installs";
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
  }
  void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_F(ReadNumberLocale, ThePointIsTheDecimalPointEverywhere) {
  EXPECT_EQ(ReadNumber("12.5"), 12.5);
  EXPECT_EQ(ReadNumber("-0.1"), -0.1);
  EXPECT_EQ(ReadNumber("2.5E-1"), 0.25);
  EXPECT_EQ(ReadNumber("12,5"), 12);
}

}  // namespace
}  // namespace kalvestro
