#include "cli/output/chart_loader.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <mutex>

#include "chart/chart_plugin.h"

namespace cli {
namespace {

struct Plugin {
  chart::WriteChartFunction write = nullptr;
  std::string failure;  // why there is none
};

// The folder of the running executable, with its final slash; empty when the system will not
// say.
std::string ExecutableFolder() {
  std::array<char, 4096> target{};
  const ssize_t length = ::readlink("/proc/self/exe", target.data(), target.size() - 1);
  if (length <= 0) return {};
  const std::string path(target.data(), static_cast<std::size_t>(length));
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

Plugin LoadPlugin() {
  const std::string folder = ExecutableFolder();
  if (folder.empty()) return {nullptr, "the chart plugin cannot be found: the program's own folder is unknown"};
  // Where the installation puts it, then beside the program (the build tree). Both paths are
  // absolute, so the dynamic loader takes them as they are and searches nowhere else.
  const std::string places[] = {folder + SKYNOISE_CHART_PLUGIN_FROM_BINDIR, folder + "skynoise9-chart.so"};
  for (const std::string& place : places) {
    struct stat info {};
    if (::stat(place.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    void* library = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return {nullptr, std::string("the chart plugin cannot be loaded: ") + ::dlerror()};
    // Kept loaded until the program ends: the drawing libraries keep caches of their own.
    void* symbol = ::dlsym(library, chart::kWriteChartSymbol);
    if (symbol == nullptr) return {nullptr, "the chart plugin " + place + " has no chart writer"};
    return {reinterpret_cast<chart::WriteChartFunction>(symbol), {}};
  }
  return {nullptr, "the chart plugin is not installed (looked for " + places[0] + ")"};
}

}  // namespace

chart::ChartOutcome WriteChartWithPlugin(const chart::Chart& chart, const std::string& path,
                                         std::optional<chart::ChartFormat> format) {
  static std::once_flag once;
  static Plugin plugin;
  std::call_once(once, [] { plugin = LoadPlugin(); });
  if (plugin.write == nullptr) return {false, path + ": not written: " + plugin.failure};
  chart::ChartOutcome outcome;
  plugin.write(&chart, &path, &format, &outcome);
  return outcome;
}

}  // namespace cli
