/*
 * Turns a list of options into a lookup by name; the returned function shares ownership of the
 * list, so copies stay valid.
 */
#include "options/given_options.h"

#include <memory>

namespace kalvestro {

OptionValues ValuesOf(GivenOptions given) {
  auto options = std::make_shared<const GivenOptions>(std::move(given));
  return [options](const char* name) {
    std::vector<std::string> values;
    for (const GivenOption& option : *options) {
      if (option.name == name) {
        values.push_back(option.value);
      }
    }
    return values;
  };
}

}  // namespace kalvestro
