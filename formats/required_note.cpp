/*
 * Turns the two reasons held by a row into one note, the window's reason first and the exact one
 * after it only where it says something different.
 */
#include "formats/required_note.h"

namespace kalvestro {

std::string_view ReasonWords(RequiredReason reason) {
  switch (reason) {
    case RequiredReason::NoSignalNeeded:
      return "no signal needed";
    case RequiredReason::NeedsLargerD:
      return "needs d above 40";
    case RequiredReason::AnyGridSnr:
      return "any Si/Ni on the grid reaches it";
    case RequiredReason::NotReachable:
      return "not reachable";
    case RequiredReason::OnlyPast100:
      return "reached only because p(Riv.) passes 100 %";
    case RequiredReason::None:
      break;
  }
  return {};
}

std::string RequiredNote(const RequiredRow& row) {
  std::string note(ReasonWords(row.window));
  // Equal reasons are said once. When window is None the exact reason stands alone, with no "; "
  // before it.
  if (row.exact != RequiredReason::None && row.exact != row.window) {
    note += (note.empty() ? "" : "; ") + std::string(ReasonWords(row.exact));
  }
  return note;
}

}  // namespace kalvestro
