/*
 * Splits the text into lines, groups the values by name in a map, and returns a lookup that shares
 * ownership of that map, so it outlives the caller's text.
 */
#include "web/option_lines.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kalvestro {

OptionValues OptionLines(std::string_view lines) {
  auto given = std::make_shared<std::map<std::string, std::vector<std::string>>>();
  while (!lines.empty()) {
    const std::size_t end = std::min(lines.find('\n'), lines.size());
    const std::string_view line = lines.substr(0, end);
    const std::size_t equals = line.find('=');
    if (equals != std::string_view::npos) {
      (*given)[std::string(line.substr(0, equals))].emplace_back(line.substr(equals + 1));
    }
    // The last line may lack its newline; then end + 1 would pass the end of the text, which
    // remove_prefix does not allow.
    lines.remove_prefix(std::min(end + 1, lines.size()));
  }
  return [given](const char* name) {
    const auto found = given->find(name);
    return found == given->end() ? std::vector<std::string>() : found->second;
  };
}

}  // namespace kalvestro
