#pragma once

#include "formats/output.h"
#include "tables/question.h"

namespace kalvestro {

// What the detection, sweep and required commands print, in the request's format, row after row.
void WriteDetection(const Question& request, Output& out);
void WriteSweep(const Question& request, Output& out);
void WriteRequired(const Question& request, Output& out);

}  // namespace kalvestro
