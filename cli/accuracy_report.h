#pragma once

#include <string>

#include "cli/request.h"

namespace kalvestro {

// The accuracy command: measures the window's numbers against the exact theory and prints the
// report in the request's format.
std::string AccuracyOutput(const Request& request);

}  // namespace kalvestro
