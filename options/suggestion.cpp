/*
 * Finds the one name that a mistyped word most likely meant. A word that begins exactly one name
 * settles it; otherwise the name with the fewest slips wins, and a tie gives no suggestion, as
 * does a word too far from every name.
 */
#include "options/suggestion.h"

#include <algorithm>
#include <cctype>

#include "text/byte_text.h"

namespace kalvestro {

namespace {

// The most letters a typing slip changes.
constexpr std::size_t kMostSlips = 2;

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// Letters inserted, deleted, changed or two neighbours swapped, to make a into b.
std::size_t Slips(const std::string& a, const std::string& b) {
  // cost[i][j] is the fewest slips from the first i letters of a to the first j of b; row and
  // column 0 are pure deletions and insertions.
  std::vector<std::vector<std::size_t>> cost(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) {
    cost[i][0] = i;
  }
  for (std::size_t j = 0; j <= b.size(); ++j) {
    cost[0][j] = j;
  }
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t changed = a[i - 1] == b[j - 1] ? 0 : 1;
      cost[i][j] = std::min({cost[i - 1][j] + 1, cost[i][j - 1] + 1, cost[i - 1][j - 1] + changed});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        cost[i][j] = std::min(cost[i][j], cost[i - 2][j - 2] + 1);
      }
    }
  }
  return cost[a.size()][b.size()];
}

}  // namespace

std::string DidYouMean(std::string_view typed, const std::vector<std::string>& names,
                       std::string_view prefix) {
  const std::string lower = Lower(typed);
  // An empty word would begin every name.
  if (lower.empty()) {
    return {};
  }
  std::vector<const std::string*> starting;
  for (const std::string& name : names) {
    if (name.starts_with(lower)) {
      starting.push_back(&name);
    }
  }
  // "d" begins only detection among the commands, but "r" begins both required and roc, so it goes
  // on to the slips.
  if (starting.size() == 1) {
    return " (did you mean " + Quoted(std::string(prefix) + *starting.front()) + "?)";
  }
  const std::string* best = nullptr;
  std::size_t fewest = kMostSlips + 1;
  bool tie = false;
  for (const std::string& name : names) {
    // A slip must leave most of the name: "x" is no slip of "d", nor "r" of "roc".
    const std::size_t slips = Slips(lower, name);
    if (slips > kMostSlips || 2 * slips >= name.size() || slips > fewest) {
      continue;
    }
    // fewest starts above the limit, so the first name accepted is no tie, and a name with fewer
    // slips clears an earlier one. For "swep", sweep wins with 1 slip.
    tie = slips == fewest;
    best = &name;
    fewest = slips;
  }
  if (tie) {
    best = nullptr;
  }
  return best == nullptr ? std::string()
                         : " (did you mean " + Quoted(std::string(prefix) + *best) + "?)";
}

}  // namespace kalvestro
