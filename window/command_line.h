#pragma once

#include <optional>
#include <span>

namespace kalvestro {

// The window's own options, --version and --help: answered on standard output, giving the exit
// status. Empty when neither is given: every other argument is ignored, and none reaches Qt.
std::optional<int> AnswerOwnOptions(std::span<char* const> arguments);

}  // namespace kalvestro
