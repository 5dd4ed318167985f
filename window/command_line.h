#pragma once

#include <optional>
#include <span>

namespace kalvestro {

// The window's own options, --version and --help: answered on standard output, giving the exit
// status. Empty when neither is given: every other argument is left to Qt, whose own options
// (-platform, -style, ...) apply and which passes over the rest.
std::optional<int> AnswerOwnOptions(std::span<char* const> arguments);

}  // namespace kalvestro
