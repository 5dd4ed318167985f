#pragma once

#include <string>
#include <string_view>

#include "analysis/point_rows.h"

namespace kalvestro {

// Why a requirement is blank, in the fixed words every table of it uses: "no signal needed",
// "needs d above 40", ...; empty for None.
std::string_view ReasonWords(RequiredReason reason);

// A required row's note: the window's reason, then the exact theory's where it differs, joined by
// "; " and marked "(exact theory)"; empty when nothing is blank.
std::string RequiredNote(const RequiredRow& row);

}  // namespace kalvestro
