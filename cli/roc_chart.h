#pragma once

#include <QString>

#include "cli/request.h"

namespace kalvestro {

// Draws p(Riv.) against Si/Ni, one curve per p(FA) and its exact theory dashed, and writes the
// chart to request.out whole or not at all. Returns why it could not, or an empty text.
QString WriteRocChart(const Request& request);

}  // namespace kalvestro
