#pragma once

#include <string>

#include "cli/request.h"

namespace kalvestro {

// What the detection, sweep and required commands print, in the request's format.
std::string DetectionOutput(const Request& request);
std::string SweepOutput(const Request& request);
std::string RequiredOutput(const Request& request);

}  // namespace kalvestro
