#include "analysis/furthest_count.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>

namespace kalvestro {
namespace {

constexpr std::size_t kBeforeTheEnd = 4096;
constexpr std::size_t kFinal = 53123;

// A table's flag and count, which another thread ends (raising the count to the last, then
// setting the flag, as growers do) at the moment a reader loads one of them.
struct EndingTable {
  bool settled = false;
  std::size_t count = kBeforeTheEnd;
  bool endsOnFlag = false;
  void End() {
    count = kFinal;
    settled = true;
  }
};

struct Flag {
  EndingTable& table;
  bool load(std::memory_order /*order*/) const {
    const bool seen = table.settled;
    if (table.endsOnFlag) {
      table.End();
    }
    return seen;
  }
};

struct Count {
  EndingTable& table;
  std::size_t load(std::memory_order /*order*/) const {
    const std::size_t seen = table.count;
    if (!table.endsOnFlag) {
      table.End();
    }
    return seen;
  }
};

// Wherever between its loads the table ends, a reader that sees it settled has the final count.
TEST(ReadPublished, ACountFromBeforeTheEndIsNeverTakenForTheFinalOne) {
  for (const bool endsOnFlag : {false, true}) {
    EndingTable table;
    table.endsOnFlag = endsOnFlag;
    const PublishedCount seen = ReadPublished(Flag{table}, Count{table});
    EXPECT_TRUE(!seen.settled || seen.count == kFinal)
        << "ended at the load of the " << (endsOnFlag ? "flag" : "count");
  }
}

}  // namespace
}  // namespace kalvestro
