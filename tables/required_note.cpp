#include "tables/required_note.h"

#include "arith/detection_terms.h"
#include "text/number_text.h"

namespace kalvestro {

namespace {

// Past the largest d the window takes, from the constant that bounds it.
const std::string& NeedsLargerDWords() {
  static const std::string words = "needs d above " + FullText(kHighestD).value_or("");
  return words;
}

}  // namespace

std::string_view ReasonWords(RequiredReason reason) {
  switch (reason) {
    case RequiredReason::NoSignalNeeded:
      return "no signal needed";
    case RequiredReason::NeedsLargerD:
      return NeedsLargerDWords();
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

// The exact theory's reason is said to be its own: the window's values may stand beside it
// (p(Riv.) wanted 9.86 % at p(FA) 10 % needs -53.29 dB in the window, no signal in the theory).
// Passing 100 % is the window's doing, and its words say so.
std::string RequiredNote(const RequiredRow& row) {
  std::string note(ReasonWords(row.window));
  if (row.exact != RequiredReason::None && row.exact != row.window) {
    const std::string_view owner =
        row.exact == RequiredReason::OnlyPast100 ? "" : " (exact theory)";
    note += (note.empty() ? "" : "; ") + std::string(ReasonWords(row.exact)) + std::string(owner);
  }
  return note;
}

}  // namespace kalvestro
