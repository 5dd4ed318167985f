#pragma once

#include <string>

#include "chart/chart_picture.h"

namespace kalvestro {

// roc's chart for the page, laid out by the program's layout with the browser's fonts: why it
// cannot be drawn readably at its size, in the program's words, or (refusal empty) its picture
// and its layout as JSON, {"picture": ..., "layout": ...}.
struct PageChart {
  std::string refusal;
  // The option the refusal blames ("title" or "size"), for the page to mark its field.
  std::string option;
  std::string json;
};

PageChart PageChartOf(const ChartPicture& picture);

}  // namespace kalvestro
