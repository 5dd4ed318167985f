#pragma once

#include <string>

#include "cli/request.h"
#include "formats/report.h"

namespace kalvestro {

// The accuracy command: the window's numbers measured against the exact theory, as a report.
Report AccuracyReport();

// The report in the request's format.
std::string AccuracyOutput(const Request& request);

}  // namespace kalvestro
