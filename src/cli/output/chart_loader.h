// Writes a chart through the chart plugin (chart/chart_plugin.h), loaded the first time a chart
// is drawn, so that a run without `plot` never maps the drawing libraries.
//
// The plugin is looked for only at fixed places relative to this program's own executable (as
// the system names it in /proc/self/exe): where the installation puts it, then beside the
// program, as in the build tree. No variable of the environment or the user can point the
// program at another library.
#pragma once

#include <string>

#include "chart/chart.h"

namespace cli {

// chart::WriteChart through the plugin; a plugin that cannot be found or loaded gives an outcome
// that says so.
chart::ChartOutcome WriteChartWithPlugin(const chart::Chart& chart, const std::string& path,
                                         std::optional<chart::ChartFormat> format = std::nullopt);

}  // namespace cli
