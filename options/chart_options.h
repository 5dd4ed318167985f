#pragma once

#include "options/option_table.h"
#include "tables/question.h"
#include "tables/question_checks.h"

namespace kalvestro {

// Reads roc's own options into request, whose inputs are read already: checks that roc has what
// its x axis needs, gives --pfa its default along p(FA), checks that the chart can show what is
// asked, and the kind of file it is written as (cli/ checks the file itself). Any other command
// must not be given them. Refuses naming the option.
void ReadChartOptions(const OptionValues& values, const char* command, const Asker& asker,
                      Question& request);

}  // namespace kalvestro
