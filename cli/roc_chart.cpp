#include "cli/roc_chart.h"

#include <new>
#include <string>

#include "cli/byte_text.h"
#include "cli/chart_drawing.h"
#include "cli/roc_picture.h"
#include "cli/roc_series.h"
#include "cli/whole_file.h"

namespace kalvestro {

RocChartOutcome WriteRocChart(const Request& request) {
  try {
    const ChartPicture picture = PictureOf(RocSeriesOf(request), request);
    std::string bytes;
    std::string failure;
    const ChartDrawing drawn = DrawChart(picture, bytes, failure);
    if (drawn != ChartDrawing::Drawn) {
      return {failure, drawn == ChartDrawing::DoesNotFit};
    }
    failure = WriteWholeFile(request.out, bytes);
    if (!failure.empty()) {
      return {"--out: cannot write '" + Printable(request.out) + "': " + failure};
    }
    return {};
  } catch (const std::bad_alloc&) {
    return {"out of memory"};
  }
}

}  // namespace kalvestro
