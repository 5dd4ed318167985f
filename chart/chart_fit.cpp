/*
 * Turns a chart that does not fit into a refusal naming the option to change and, where one is
 * found, a size that holds it. The picture overloads reduce the picture to a ChartFit and a
 * callback around LayOut, then take the same path as the others. For a picture, each size tried
 * therefore costs a whole layout.
 */
#include "chart/chart_fit.h"

#include "arith/first_reached.h"

namespace kalvestro {

namespace {

std::string SizeText(int width, int height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

// The smallest side, from the chart's own up to the largest a chart may have, at which it fits
// with its title; 0 where none does.
int SideThatFits(int from, const std::function<bool(int side)>& fits) {
  // Asking the largest side first keeps the search from running without an answer; this relies on
  // a chart that fits at one side also fitting at larger ones.
  return fits(kLargestChartSide) ? FirstReached(from, kLargestChartSide, fits) : 0;
}

// Whether the picture fits at a size, laid out with the renderer's measures.
FitsAt FitsOf(const ChartPicture& picture, const TextMeasuring& measuring) {
  // Holds references, so the callback must not outlive picture or measuring.
  return [&picture, &measuring](int width, int height, bool titled) {
    ChartPicture sized = picture;
    sized.width = width;
    sized.height = height;
    if (!titled) {
      sized.title.clear();
    }
    return LayOut(sized, measuring).fits;
  };
}

ChartFit FitOf(const ChartPicture& picture) {
  return ChartFit{picture.width, picture.height, picture.legend.size()};
}

}  // namespace

std::string OptionToChange(const ChartFit& chart, const FitsAt& fits) {
  // Assumes the titled chart was already found not to fit: one that fits both ways would also give
  // "title".
  return fits(chart.width, chart.height, false) ? "title" : "size";
}

std::string OptionToChange(const ChartPicture& picture, const TextMeasuring& measuring) {
  return OptionToChange(FitOf(picture), FitsOf(picture, measuring));
}

std::string WhyItDoesNotFit(const ChartFit& chart, const FitsAt& fits) {
  if (fits(chart.width, chart.height, true)) {
    return {};
  }
  const std::string size = SizeText(chart.width, chart.height);
  const std::string start =
      OptionToChange(chart, fits) == "title"
          ? "--title: too long for a readable chart of " + size
          : "--size: '" + size + "' is too small for this chart's " +
                (chart.curves > 1 ? "legend of " + std::to_string(chart.curves) + " curves"
                                  : std::string("legend")) +
                " and title";
  // The width stays fixed: a 300x300 chart needing 390 plus 16 for its title is offered 300x406.
  const int height =
      SideThatFits(chart.height, [&](int side) { return fits(chart.width, side, true); });
  if (height > 0) {
    return start + "; --size " + SizeText(chart.width, height) + " holds it";
  }
  const int width =
      SideThatFits(chart.width, [&](int side) { return fits(side, chart.height, true); });
  if (width > 0) {
    return start + "; --size " + SizeText(width, chart.height) + " holds it";
  }
  return start + "; give a larger --size, a shorter --title or fewer curves";
}

std::string WhyItDoesNotFit(const ChartPicture& picture, const TextMeasuring& measuring) {
  return WhyItDoesNotFit(FitOf(picture), FitsOf(picture, measuring));
}

}  // namespace kalvestro
