/*
 * Finds the chart plugin relative to the running executable, loads it and hands the picture to its
 * entry point. The installed place is tried first, then the program's own folder. Only an absent
 * file moves the search on: one that exists but does not load ends it with its own error. Whatever
 * fails before the call leaves the function pointer null, which the caller tests.
 */
#include "chart/plugin_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "text/byte_text.h"

namespace kalvestro {

namespace {

namespace fs = std::filesystem;

// Where the plugin may be, relative to the program's folder: installed, then in the build.
fs::path ProgramFolder() {
  std::error_code error;
  return fs::read_symlink("/proc/self/exe", error).parent_path();
}

std::string Loaded(const fs::path& file, DrawChartFunction& draw) {
  void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    return Printable(dlerror());
  }
  // The library is left open on success, since the pointer is valid only while it stays loaded.
  draw = reinterpret_cast<DrawChartFunction>(dlsym(library, kDrawChartSymbol));
  if (draw == nullptr) {
    return Printable(file.native()) + " has no chart drawing";
  }
  return {};
}

}  // namespace

bool DrawWithPlugin(const ChartPicture& picture, std::string& bytes, std::string& failure) {
  const fs::path folder = ProgramFolder();
  const fs::path installed = folder / KALVESTRO_CHART_PLUGIN_FROM_PROGRAM / KALVESTRO_CHART_PLUGIN;
  const fs::path built = folder / KALVESTRO_CHART_PLUGIN;
  DrawChartFunction draw = nullptr;
  if (access(installed.c_str(), F_OK) == 0) {
    failure = Loaded(installed, draw);
  } else if (access(built.c_str(), F_OK) == 0) {
    failure = Loaded(built, draw);
  } else {
    failure = "the chart drawing " + Printable(installed.lexically_normal().native()) +
              " is not installed";
  }
  if (draw == nullptr) {
    failure = "cannot draw the chart: " + failure;
    return false;
  }
  return draw(kChartPictureVersion, &picture, &bytes, &failure);
}

}  // namespace kalvestro
