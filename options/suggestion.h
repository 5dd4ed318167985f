#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kalvestro {

// " (did you mean 'sweep'?)" when one of the names is close to what was typed (a letter or two
// off, in any case, or the start of only one name), else nothing.
std::string DidYouMean(std::string_view typed, const std::vector<std::string>& names,
                       std::string_view prefix = "");

}  // namespace kalvestro
