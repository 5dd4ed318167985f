#pragma once

#include <string>

#include "formats/report.h"
#include "tables/question.h"
#include "tables/table_columns.h"

namespace kalvestro {

// The accuracy command: the window's numbers measured against the exact theory, as a report.
Report AccuracyReport();

// The report in the request's format.
std::string AccuracyOutput(const Question& request);

// The report's long form (as csv and json give it) as columns of numbers and words.
TableColumns AccuracyColumns();

}  // namespace kalvestro
