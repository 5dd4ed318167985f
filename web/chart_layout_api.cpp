// The page's worker measures the chart's texts with the browser's fonts (a canvas's
// measureText), which it hands the module as measureFont and measureText; the layout, the fit
// and the words of a refusal are the program's.
#include "web/chart_layout_api.h"

#include <emscripten/emscripten.h>

#include "chart/chart_fit.h"
#include "chart/chart_layout.h"
#include "web/picture_json.h"

// The bodies are JavaScript, which clang-format would split as if it were C++.
// clang-format off
EM_JS(double, kalvestro_page_font_measure, (int pixels, int bold, int which), {
  return Module['measureFont'](pixels, !!bold)[which];
});

EM_JS(double, kalvestro_page_text_advance, (int pixels, int bold, const char* text, int bytes), {
  return Module['measureText'](pixels, !!bold, UTF8ToString(text, bytes));
});
// clang-format on

namespace kalvestro {

namespace {

// The order of measureFont's answer.
enum FontMeasure { kHeight, kAscent, kLeading, kAverageCharWidth };

TextMeasuring PageMeasuring() {
  return {[](const ChartFont& font) {
            const auto measure = [&font](FontMeasure which) {
              return kalvestro_page_font_measure(font.pixels, font.bold ? 1 : 0, which);
            };
            return FontMeasures{measure(kHeight), measure(kAscent), measure(kLeading),
                                measure(kAverageCharWidth)};
          },
          [](const ChartFont& font, std::string_view text) {
            return kalvestro_page_text_advance(font.pixels, font.bold ? 1 : 0, text.data(),
                                               static_cast<int>(text.size()));
          }};
}

}  // namespace

PageChart PageChartOf(const ChartPicture& picture) {
  const TextMeasuring measuring = PageMeasuring();
  PageChart chart;
  chart.refusal = WhyItDoesNotFit(picture, measuring);
  if (!chart.refusal.empty()) {
    chart.option = OptionToChange(picture, measuring);
  } else {
    chart.json = "{\"picture\":" + PictureJson(picture) +
                 ",\"layout\":" + LayoutJson(LayOut(picture, measuring), picture) + "}";
  }
  return chart;
}

}  // namespace kalvestro
