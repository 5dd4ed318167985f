#pragma once

#include "cli/request.h"
#include "formats/output.h"

namespace kalvestro {

// What the detection, sweep and required commands print, in the request's format, row after row.
void WriteDetection(const Request& request, Output& out);
void WriteSweep(const Request& request, Output& out);
void WriteRequired(const Request& request, Output& out);

}  // namespace kalvestro
