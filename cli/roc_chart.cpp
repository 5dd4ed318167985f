/*
 * Takes a ROC request from its points to a file on disk: series, picture, drawn bytes, then the
 * write. Each step that fails ends the work with a reason in the outcome.
 */
#include "cli/roc_chart.h"

#include <new>
#include <string>

#include "chart/draw_with_plugin.h"
#include "chart/roc_picture.h"
#include "chart/roc_series.h"
#include "cli/whole_file.h"
#include "text/byte_text.h"
#include "text/out_of_memory.h"

namespace kalvestro {

RocChartOutcome WriteRocChart(const Question& request) {
  try {
    const ChartPicture picture =
        PictureOf(RocSeriesOf(request.points, request.chart), request.points, request.chart);
    std::string bytes;
    std::string failure;
    const ChartDrawing drawn = DrawWithPlugin(picture, bytes, failure);
    // Only a chart that does not fit counts as refused, which main.cpp turns into exit status 2
    // instead of 1.
    if (drawn != ChartDrawing::Drawn) {
      return {failure, drawn == ChartDrawing::DoesNotFit};
    }
    // The output path is first touched here, once the whole drawing is in memory.
    failure = WriteWholeFile(request.out, bytes);
    if (!failure.empty()) {
      return {"--out: cannot write '" + Printable(request.out) + "': " + failure};
    }
    return {};
  } catch (const std::bad_alloc&) {
    return {kOutOfMemory};
  }
}

}  // namespace kalvestro
