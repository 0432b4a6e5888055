// Line charts of the sweep (G/Ta or T_total against Alpha) for one or many files, written as
// PNG, SVG or PDF with the DejaVu Sans font: PNG and PDF by Cairo, SVG by a small writer of its
// own that keeps every text a <text> element (Cairo's SVG turns glyphs into outlines, which some
// renderers show as nothing and no reader can search or copy).
//
// A chart is plain data: a title, two axis titles, the series, each a label and its points, and
// optionally the range of the y axis and a warning: what the reader must know to trust the
// lines, set in red under the title and wrapped between words, never cut short.
//
// Every series is one line in its own colour and dash
// pattern, with markers of a shape of its own on every third point, starting one point later than
// the series before it: lines that coincide stay visible and tell apart in grey print. The legend
// beside the plot names each series; a label too long for it loses characters in the middle, so
// that both the start and the end of a file name stay. The axes get readable round ticks and a
// light grid. The output format follows the file's extension unless given. The chart is drawn
// into a temporary file beside the target and renamed over it only when complete, so a failed run
// never leaves a half-written chart; a symbolic link is followed to its target, and a FIFO or a
// device is written into, never replaced. "-" is standard output.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace chart {

// The page: pixels for PNG, points for SVG and PDF.
constexpr int kChartWidth = 960;
constexpr int kChartHeight = 600;
// Font sizes in the same units; the legend and the tick labels share one size.
constexpr double kTitleFontSize = 17.0;
constexpr double kAxisTitleFontSize = 14.0;
constexpr double kLabelFontSize = 12.0;
constexpr double kSeriesLineWidth = 2.0;
constexpr const char* kFontFamily = "DejaVu Sans";

struct ChartPoint {
  double x = 0;
  double y = 0;  // a value that is not finite leaves a gap in its line
};

struct ChartSeries {
  std::string label;
  std::vector<ChartPoint> points;
};

// The y axis from low to high exactly, whatever the points; a line leaves the plot where it
// leaves the range.
struct YRange {
  double low = 0;
  double high = 0;
};

struct Chart {
  std::string title;
  std::string x_title;
  std::string y_title;
  std::vector<ChartSeries> series;
  std::optional<YRange> y_range;  // else the range of the points
  std::string warning;            // empty: none
};

enum class ChartFormat { kPng, kSvg, kPdf };

// The path that writes the chart to standard output.
constexpr std::string_view kStandardOutput = "-";

// The longest label the legend shows whole, in the units of the page; a longer one is shortened
// in the middle.
constexpr double kLegendLabelMaxWidth = 380.0;

// From the extension, in either case: .png, .svg or .pdf.
std::optional<ChartFormat> ChartFormatOf(std::string_view path);

// The colour of the n-th series, 0 to 255 a channel; colours repeat every ten series, each
// repeat with the next dash pattern (solid, dashed, dotted, dash-dot).
struct SeriesColour {
  int red, green, blue;
};
constexpr int kSeriesColours = 10;
SeriesColour SeriesColourOf(int series_index);

struct ChartOutcome {
  bool written = false;
  std::string message;  // why not, when not written: "CHART.png: ..."
};

// Draws the chart and writes it to path ("-": standard output) in the format given, else in the
// format of its extension. Refused: no format, a chart without a finite point to draw, a y range
// that is not finite with its low below its high, and any failure to write. A named path is
// written as runtime::WholeFile writes it: a file replaced whole with its mode kept, a symbolic
// link followed, a FIFO or device written into, a folder refused.
ChartOutcome WriteChart(const Chart& chart, const std::string& path, std::optional<ChartFormat> format = std::nullopt);

}  // namespace chart
