// The page's way into the core: a narrow C interface of numbers and C strings, called from
// JavaScript through the module's exports.
#include <emscripten/emscripten.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "analysis/lane_set.h"
#include "analysis/sweep.h"
#include "arith/calc_state.h"
#include "arith/detection_index.h"
#include "arith/detection_percent.h"
#include "arith/threshold.h"
#include "text/accept_key.h"
#include "text/display_patterns.h"
#include "text/format_pattern.h"
#include "text/read_number.h"

namespace {

// Indexed as the page names them: the q, d and p(Riv.) displays.
constexpr std::array kPatterns = {kalvestro::kThresholdPattern, kalvestro::kIndexPattern,
                                  kalvestro::kPercentPattern};

// The page's CalcState, for the page's whole life, as the window owns its own.
kalvestro::CalcState state;
// The value of the last calculation that returned one.
double lastValue = 0;
// The text of the last display rendered; valid until the next call.
std::string lastText;

int Outcome(const kalvestro::Calculation& calculation) {
  lastValue = calculation.value;
  return static_cast<int>(calculation.outcome);
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int kalvestro_accept_key(int keyAscii) {
  auto code = static_cast<std::int16_t>(keyAscii);
  kalvestro::AcceptKey(code);
  return code;
}

EMSCRIPTEN_KEEPALIVE double kalvestro_read_number(const char* text) {
  return kalvestro::ReadNumber(text);
}

// An unknown pattern renders as the empty text.
EMSCRIPTEN_KEEPALIVE const char* kalvestro_format_pattern(double value, int pattern,
                                                          const char* separator) {
  lastText = pattern >= 0 && pattern < static_cast<int>(kPatterns.size())
                 ? kalvestro::FormatPattern(value, kPatterns[pattern], separator)
                 : std::string();
  return lastText.c_str();
}

// A SearchOutcome; writes the page's q.
EMSCRIPTEN_KEEPALIVE int kalvestro_search_threshold(double pfa) {
  return static_cast<int>(kalvestro::SearchThreshold(pfa, state));
}

// A CalcOutcome; d is kalvestro_value() on Computed. The caller stores it.
EMSCRIPTEN_KEEPALIVE int kalvestro_detection_index(double bw, double rc, double snrDb) {
  return Outcome(kalvestro::DetectionIndex(bw, rc, snrDb));
}

// A CalcOutcome; p(Riv.) is kalvestro_value() on Computed. Writes the page's pRaw.
EMSCRIPTEN_KEEPALIVE int kalvestro_detection_percent() {
  return Outcome(kalvestro::DetectionPercent(state));
}

// p(Riv.) at threshold q for each of count detection indices, by the kernel of kalvestro-table's
// sweeps: values[i] and outcomes[i] (a CalcOutcome).
// The page reads the outcomes as 32-bit integers.
static_assert(sizeof(kalvestro::CalcOutcome) == sizeof(std::int32_t));

EMSCRIPTEN_KEEPALIVE void kalvestro_sweep_detection_percent(double q, const double* d, int count,
                                                            double* values,
                                                            kalvestro::CalcOutcome* outcomes) {
  const auto points = static_cast<std::size_t>(count > 0 ? count : 0);
  kalvestro::SweepDetectionPercent(q, std::span(d, points), std::span(values, points),
                                   std::span(outcomes, points));
}

// The widest lane set of this build of the core: Wasm128 with SIMD128, else the scalar one.
EMSCRIPTEN_KEEPALIVE const char* kalvestro_lane_set() {
  return kalvestro::LaneSetName(kalvestro::WidestLaneSet());
}

EMSCRIPTEN_KEEPALIVE double kalvestro_value() {
  return lastValue;
}

EMSCRIPTEN_KEEPALIVE void kalvestro_store_d(double d) {
  state.d = d;
}

EMSCRIPTEN_KEEPALIVE double kalvestro_q() {
  return state.q;
}

EMSCRIPTEN_KEEPALIVE double kalvestro_d() {
  return state.d;
}

EMSCRIPTEN_KEEPALIVE double kalvestro_p_raw() {
  return state.pRaw;
}

}  // extern "C"
