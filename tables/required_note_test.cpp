/*
 * Checks the blank-cell notes word for word, by giving RequiredNote rows that differ only in their
 * window and exact reasons.
 */
#include "tables/required_note.h"

#include <gtest/gtest.h>

namespace kalvestro {
namespace {

RequiredRow RowWith(RequiredReason window, RequiredReason exact) {
  return {Requirement{}, window, exact};
}

TEST(RequiredNoteTest, TheWindowsReasonThenTheExactTheorysWhereItDiffers) {
  using R = RequiredReason;
  EXPECT_EQ(RequiredNote(RowWith(R::None, R::None)), "");
  EXPECT_EQ(RequiredNote(RowWith(R::NoSignalNeeded, R::NoSignalNeeded)), "no signal needed");
  // The 40 is kHighestD as text, so a change to that constant must be made here too.
  EXPECT_EQ(RequiredNote(RowWith(R::NeedsLargerD, R::NotReachable)),
            "needs d above 40; not reachable (exact theory)");
  // OnlyPast100 is the one exact reason left unmarked, and an empty window reason puts no "; " in
  // front.
  EXPECT_EQ(RequiredNote(RowWith(R::None, R::OnlyPast100)),
            "reached only because p(Riv.) passes 100 %");
  EXPECT_EQ(RequiredNote(RowWith(R::AnyGridSnr, R::None)), "any Si/Ni on the grid reaches it");
  EXPECT_EQ(RequiredNote(RowWith(R::None, R::NoSignalNeeded)), "no signal needed (exact theory)");
}

}  // namespace
}  // namespace kalvestro
