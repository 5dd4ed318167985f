#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "chart/chart_layout.h"
#include "chart/chart_picture.h"

namespace kalvestro {

// A chart's size and what its legend holds: enough to say why it is too small.
struct ChartFit {
  int width = 0;
  int height = 0;
  std::size_t curves = 0;
};

// Whether the chart reads whole at a size, with its title or without it; the drawing that lays
// the chart out answers it (Qt's painter, or the page with the browser's fonts).
using FitsAt = std::function<bool(int width, int height, bool titled)>;

// Why the chart cannot be drawn readably at its size, as a refusal of the option to change, or an
// empty text. A taller picture is offered first, then a wider one.
std::string WhyItDoesNotFit(const ChartFit& chart, const FitsAt& fits);

// The same for a picture, laid out with a renderer's measures at each size tried.
std::string WhyItDoesNotFit(const ChartPicture& picture, const TextMeasuring& measuring);

// The option that refusal blames, as the program names it without dashes: "title" where the
// chart would fit without its title, "size" otherwise.
std::string OptionToChange(const ChartFit& chart, const FitsAt& fits);
std::string OptionToChange(const ChartPicture& picture, const TextMeasuring& measuring);

}  // namespace kalvestro
