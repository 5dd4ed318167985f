#include "chart/draw_with_plugin.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "chart/memory_probe.h"
#include "chart/run_in_child.h"
#include "text/byte_text.h"
#include "text/out_of_memory.h"

namespace kalvestro {

namespace {

namespace fs = std::filesystem;

// About the largest library the drawing maps (ICU's data).
constexpr std::size_t kLargestLibrary = 32 << 20;

// Where the plugin may be, relative to the program's folder: installed, then in the build.
fs::path ProgramFolder() {
  std::error_code error;
  return fs::read_symlink("/proc/self/exe", error).parent_path();
}

std::string Loaded(const fs::path& file, DrawChartFunction& draw) {
  void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    // The loader says only that it could not map a library, not that memory ran out.
    const std::string why = Printable(dlerror());
    return CannotMap(kLargestLibrary) ? kOutOfMemory : why;
  }
  draw = reinterpret_cast<DrawChartFunction>(dlsym(library, kDrawChartSymbol));
  if (draw == nullptr) {
    return Printable(file.native()) + " has no chart drawing";
  }
  return {};
}

// Loads the drawing into this process and draws with it.
ChildOutcome DrawnHere(const ChartPicture& picture) {
  const fs::path folder = ProgramFolder();
  const fs::path installed = folder / KALVESTRO_CHART_PLUGIN_FROM_PROGRAM / KALVESTRO_CHART_PLUGIN;
  const fs::path built = folder / KALVESTRO_CHART_PLUGIN;
  DrawChartFunction draw = nullptr;
  std::string failure;
  if (access(installed.c_str(), F_OK) == 0) {
    failure = Loaded(installed, draw);
  } else if (access(built.c_str(), F_OK) == 0) {
    failure = Loaded(built, draw);
  } else {
    failure = "the chart drawing " + Printable(installed.lexically_normal().native()) +
              " is not installed";
  }
  if (draw == nullptr) {
    return {static_cast<int>(ChartDrawing::Failed), "cannot draw the chart: " + failure};
  }
  std::string bytes;
  const ChartDrawing drawn = draw(kChartPictureVersion, &picture, &bytes, &failure);
  return {static_cast<int>(drawn), drawn == ChartDrawing::Drawn ? std::move(bytes) : failure};
}

}  // namespace

ChartDrawing DrawWithPlugin(const ChartPicture& picture, std::string& bytes, std::string& failure) {
  ChildOutcome outcome;
  if (!RunInChildProcess([&picture] { return DrawnHere(picture); }, outcome, failure)) {
    failure = "cannot draw the chart: " + failure;
    return ChartDrawing::Failed;
  }
  const auto drawn = static_cast<ChartDrawing>(outcome.code);
  (drawn == ChartDrawing::Drawn ? bytes : failure) = std::move(outcome.text);
  return drawn;
}

}  // namespace kalvestro
