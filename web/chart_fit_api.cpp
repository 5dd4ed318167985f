// Whether roc's chart fits its size is the page's to say (its layout measures the browser's
// fonts); why it does not, and which size would hold it, are the program's words.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <string>

#include "chart/chart_fit.h"

namespace {

std::string refusal;

}  // namespace

// Asks the page's layout, which the page hands the module as chartFits before asking. The body
// is JavaScript, which clang-format would split as if it were C++.
// clang-format off
EM_JS(int, kalvestro_page_chart_fits, (int width, int height, int titled), {
  return Module['chartFits'](width, height, !!titled) ? 1 : 0;
});
// clang-format on

extern "C" {

// Empty where the chart fits; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* kalvestro_chart_refusal(int width, int height, int curves) {
  const kalvestro::FitsAt fits = [](int w, int h, bool titled) {
    return kalvestro_page_chart_fits(w, h, titled ? 1 : 0) != 0;
  };
  refusal = kalvestro::WhyItDoesNotFit(
      kalvestro::ChartFit{width, height, static_cast<std::size_t>(curves)}, fits);
  return refusal.c_str();
}

}  // extern "C"
