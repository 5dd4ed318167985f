// The options as a front end gives them, name and bytes: read as the command line's are, every
// byte reaching the reader, and a refusal naming its option as data.

#include "options/given_options.h"

#include <gtest/gtest.h>

#include "options/read_request.h"
#include "tables/refusal.h"

namespace kalvestro {
namespace {

Refusal RefusalOf(const char* command, GivenOptions given) {
  try {
    ReadRequest(CommandNamed({command}), ValuesOf(std::move(given)));
  } catch (const Refusal& refusal) {
    return refusal;
  }
  return {};
}

TEST(GivenOptionsTest, AValueReachesTheReaderWholeNulsAndAll) {
  // "1\0" "2" as one C string would be "1": a LIST of one value, taken.
  const Refusal refusal = RefusalOf("sweep", {{"pfa", std::string("1\0"
                                                                  "2",
                                                                  3)},
                                              {"d", "1"}});
  EXPECT_EQ(refusal.fields, std::vector<std::string>{"pfa"});
  EXPECT_EQ(refusal.reason, "--pfa: '1\\x002' is not a number");
}

TEST(GivenOptionsTest, EachValueOfAnOptionIsKeptInTheOrderGiven) {
  const OptionValues values = ValuesOf({{"pfa", "1"}, {"d", "2"}, {"pfa", "3"}});
  EXPECT_EQ(values("pfa"), (std::vector<std::string>{"1", "3"}));
  EXPECT_TRUE(values("bw").empty());
  const Refusal refusal = RefusalOf("sweep", {{"pfa", "1"}, {"d", "2"}, {"pfa", "3"}});
  EXPECT_EQ(refusal.fields, std::vector<std::string>{"pfa"});
  EXPECT_EQ(refusal.reason, "--pfa: given more than once");
}

TEST(GivenOptionsTest, ARefusalOfRowsNamesEveryListAndOfTheCommandNone) {
  const Refusal rows = RefusalOf("sweep", {{"pfa", "1:40:0.0001"}, {"d", "0:40:1"}});
  EXPECT_EQ(rows.fields, (std::vector<std::string>{"pfa", "d"}));
  EXPECT_EQ(rows.reason, "--pfa, --d: 390001 x 41 values give more than 1000000 rows");
  try {
    CommandNamed({"swep"});
    FAIL();
  } catch (const Refusal& refusal) {
    EXPECT_TRUE(refusal.fields.empty());
  }
}

TEST(GivenOptionsTest, ARangesRefusalNamesItsOption) {
  const struct {
    const char* snr;
    const char* reason;
  } cases[] = {
      {"-22:-20:0", "--snr: STEP 0 is not above 0"},
      {"-20:-22:1", "--snr: TO -22 is below FROM -20"},
  };
  for (const auto& ranged : cases) {
    const Refusal refusal =
        RefusalOf("sweep", {{"pfa", "1"}, {"bw", "1000"}, {"rc", "10"}, {"snr", ranged.snr}});
    EXPECT_EQ(refusal.fields, std::vector<std::string>{"snr"});
    EXPECT_EQ(refusal.reason, ranged.reason);
  }
}

}  // namespace
}  // namespace kalvestro
