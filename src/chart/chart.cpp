#include "chart/chart.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <numbers>

#include "runtime/whole_file.h"

namespace chart {

namespace {

struct Dashes {
  double lengths[4];
  int count;
};
constexpr Dashes kDashes[] = {{{0, 0, 0, 0}, 0}, {{9, 5, 0, 0}, 2}, {{2, 4, 0, 0}, 2}, {{9, 4, 2, 4}, 4}};

constexpr double kMargin = 16.0;
constexpr double kTickLength = 5.0;
constexpr double kLegendRow = 20.0;
constexpr double kSwatchLength = 30.0;
constexpr double kSwatchGap = 8.0;
constexpr double kLegendColumnGap = 18.0;

// The markers: one shape per series in turn, on every kMarkerEvery-th point.
enum class Marker { kCircle, kSquare, kTriangle, kDiamond, kCross };
constexpr Marker kMarkers[] = {Marker::kCircle, Marker::kSquare, Marker::kTriangle, Marker::kDiamond, Marker::kCross};
constexpr int kMarkerEvery = 3;
constexpr double kMarkerRadius = 4.5;
constexpr double kMarkerLineWidth = 1.5;

constexpr double kInk = 0.1;  // text
// The warning under the title: a dark red, which stays dark in grey print.
constexpr double kWarningRed = 0.7, kWarningGreen = 0.1, kWarningBlue = 0.05;
constexpr double kWarningGap = 8.0;      // between the title and the warning, and the warning and the plot
constexpr double kWarningLineGap = 3.0;  // between the lines of a long warning
constexpr double kFrameGrey = 0.3;       // plot frame and tick marks
constexpr double kGridGrey = 0.88;       // the light grid

// Where the chart is drawn: Cairo for PNG and PDF, the SVG writer below for SVG. Paths are built
// with MoveTo, LineTo, Circle and ClosePath and drawn by Stroke in the current colour and line.
class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual void PaintWhite() = 0;
  virtual void SetColour(double red, double green, double blue) = 0;
  virtual void SetLine(double width, const Dashes& dashes, bool round_caps) = 0;
  virtual void MoveTo(double x, double y) = 0;
  virtual void LineTo(double x, double y) = 0;
  virtual void Circle(double x, double y, double radius) = 0;
  virtual void ClosePath() = 0;
  // What the path is ("marker circle", ...) names it in the SVG; Cairo has no use for it.
  virtual void Stroke(std::string_view what = {}) = 0;
  // Until Unclip, only the inside of the rectangle is drawn.
  virtual void ClipTo(double x, double y, double width, double height) = 0;
  virtual void Unclip() = 0;
  virtual void SetFont(double size, bool bold) = 0;
  virtual double TextWidth(const std::string& text) = 0;
  // The text from its baseline at (x, y); upwards turns it a quarter turn anticlockwise.
  virtual void Text(double x, double y, const std::string& text, bool upwards = false) = 0;
};

// Text measured by Cairo's toy font interface, for both canvases.
double CairoTextWidth(cairo_t* cr, const std::string& text) {
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  return extents.x_advance;
}

void CairoSelectFont(cairo_t* cr, double size, bool bold) {
  cairo_select_font_face(cr, kFontFamily, CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

class CairoCanvas final : public Canvas {
 public:
  explicit CairoCanvas(cairo_t* cr) : cr_(cr) {}
  void PaintWhite() override {
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_paint(cr_);
  }
  void SetColour(double red, double green, double blue) override { cairo_set_source_rgb(cr_, red, green, blue); }
  void SetLine(double width, const Dashes& dashes, bool round_caps) override {
    cairo_set_line_width(cr_, width);
    cairo_set_dash(cr_, dashes.lengths, dashes.count, 0);
    cairo_set_line_cap(cr_, round_caps ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  }
  void MoveTo(double x, double y) override { cairo_move_to(cr_, x, y); }
  void LineTo(double x, double y) override { cairo_line_to(cr_, x, y); }
  void Circle(double x, double y, double radius) override {
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x, y, radius, 0, 2 * std::numbers::pi);
    cairo_close_path(cr_);
  }
  void ClosePath() override { cairo_close_path(cr_); }
  void Stroke(std::string_view) override { cairo_stroke(cr_); }
  void ClipTo(double x, double y, double width, double height) override {
    cairo_save(cr_);
    cairo_rectangle(cr_, x, y, width, height);
    cairo_clip(cr_);
  }
  void Unclip() override { cairo_restore(cr_); }
  void SetFont(double size, bool bold) override { CairoSelectFont(cr_, size, bold); }
  double TextWidth(const std::string& text) override { return CairoTextWidth(cr_, text); }
  void Text(double x, double y, const std::string& text, bool upwards) override {
    cairo_save(cr_);
    cairo_translate(cr_, x, y);
    if (upwards) cairo_rotate(cr_, -std::numbers::pi / 2);
    cairo_move_to(cr_, 0, 0);
    cairo_show_text(cr_, text.c_str());
    cairo_restore(cr_);
  }

 private:
  cairo_t* cr_;
};

// A number for the SVG: at most two decimals, no trailing zeros ("2", "14.5", "-3.25"), with a
// point whatever the locale.
std::string SvgNumber(double value) {
  char text[64];
  const auto [end, error] =
      std::to_chars(text, text + sizeof text, std::round(value * 100) / 100 + 0.0, std::chars_format::fixed, 2);
  std::string out(text, error == std::errc{} ? end : text);
  if (out.empty()) return "0";
  out.erase(out.find_last_not_of('0') + 1);
  if (out.back() == '.') out.pop_back();
  return out == "-0" ? "0" : out;
}

std::string XmlEscaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string SvgColour(double red, double green, double blue) {
  const auto channel = [](double v) { return std::to_string(static_cast<int>(std::lround(v * 255))); };
  return "rgb(" + channel(red) + "," + channel(green) + "," + channel(blue) + ")";
}

// The SVG writer: one <path> per Stroke, one <text> per Text, the clip as a <clipPath>. The text
// is measured by Cairo at the same font and size, so that the layout is the one of the PNG.
class SvgCanvas final : public Canvas {
 public:
  SvgCanvas()
      : measure_surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1)),
        measure_(cairo_create(measure_surface_)) {
    svg_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
           std::to_string(kChartWidth) + "px\" height=\"" + std::to_string(kChartHeight) + "px\" viewBox=\"0 0 " +
           std::to_string(kChartWidth) + " " + std::to_string(kChartHeight) + "\">\n";
  }
  ~SvgCanvas() override {
    cairo_destroy(measure_);
    cairo_surface_destroy(measure_surface_);
  }
  SvgCanvas(const SvgCanvas&) = delete;
  SvgCanvas& operator=(const SvgCanvas&) = delete;

  // The document, complete; empty when measuring the text failed.
  std::string Finish() {
    if (cairo_status(measure_) != CAIRO_STATUS_SUCCESS) return {};
    return svg_ + "</svg>\n";
  }

  void PaintWhite() override { svg_ += "<rect width=\"100%\" height=\"100%\" style=\"fill:rgb(255,255,255)\"/>\n"; }
  void SetColour(double red, double green, double blue) override { colour_ = SvgColour(red, green, blue); }
  void SetLine(double width, const Dashes& dashes, bool round_caps) override {
    line_ = "stroke-width:" + SvgNumber(width) + ";stroke-linecap:" + (round_caps ? "round" : "butt") +
            ";stroke-linejoin:round;";
    dashes_.clear();
    for (int i = 0; i < dashes.count; ++i) dashes_ += (i > 0 ? "," : "") + SvgNumber(dashes.lengths[i]);
  }
  void MoveTo(double x, double y) override { path_ += "M " + SvgNumber(x) + " " + SvgNumber(y) + " "; }
  void LineTo(double x, double y) override { path_ += "L " + SvgNumber(x) + " " + SvgNumber(y) + " "; }
  void Circle(double x, double y, double radius) override {
    const std::string r = SvgNumber(radius);
    path_ += "M " + SvgNumber(x + radius) + " " + SvgNumber(y) + " A " + r + " " + r + " 0 1 0 " +
             SvgNumber(x - radius) + " " + SvgNumber(y) + " A " + r + " " + r + " 0 1 0 " + SvgNumber(x + radius) +
             " " + SvgNumber(y) + " Z ";
  }
  void ClosePath() override { path_ += "Z "; }
  void Stroke(std::string_view what) override {
    if (path_.empty()) return;
    path_.pop_back();
    svg_ += "<path style=\"fill:none;" + line_ + "stroke:" + colour_;
    if (!dashes_.empty()) svg_ += ";stroke-dasharray:" + dashes_;
    svg_ += "\"";
    if (!what.empty()) svg_ += " class=\"" + std::string(what) + "\"";
    svg_ += " d=\"" + path_ + "\"/>\n";
    path_.clear();
  }
  void ClipTo(double x, double y, double width, double height) override {
    const std::string id = "clip" + std::to_string(++clips_);
    svg_ += "<clipPath id=\"" + id + "\"><rect x=\"" + SvgNumber(x) + "\" y=\"" + SvgNumber(y) + "\" width=\"" +
            SvgNumber(width) + "\" height=\"" + SvgNumber(height) + "\"/></clipPath>\n<g clip-path=\"url(#" + id +
            ")\">\n";
  }
  void Unclip() override { svg_ += "</g>\n"; }
  void SetFont(double size, bool bold) override {
    CairoSelectFont(measure_, size, bold);
    font_ = "font-family:'" + std::string(kFontFamily) + "';font-size:" + SvgNumber(size) + "px" +
            (bold ? ";font-weight:bold" : "");
  }
  double TextWidth(const std::string& text) override { return CairoTextWidth(measure_, text); }
  void Text(double x, double y, const std::string& text, bool upwards) override {
    svg_ += "<text x=\"" + SvgNumber(x) + "\" y=\"" + SvgNumber(y) + "\"";
    if (upwards) svg_ += " transform=\"rotate(-90 " + SvgNumber(x) + " " + SvgNumber(y) + ")\"";
    svg_ += " style=\"" + font_ + ";fill:" + colour_ + "\">" + XmlEscaped(text) + "</text>\n";
  }

 private:
  cairo_surface_t* measure_surface_;
  cairo_t* measure_;
  std::string svg_;
  std::string path_;
  std::string colour_ = "rgb(0,0,0)";
  std::string line_ = "stroke-width:1;stroke-linecap:butt;stroke-linejoin:round;";
  std::string dashes_;
  std::string font_;
  int clips_ = 0;
};

// Round ticks covering [low, high]: steps of 1, 2, 2.5 or 5 times a power of ten.
struct Axis {
  double low = 0;
  double high = 1;
  double step = 1;
  double first_tick = 0;
  int decimals = 0;
};

double NiceStep(double span, double target_ticks) {
  const double raw = span / target_ticks;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 2.5, 5.0}) {
    if (m * magnitude >= raw * (1 - 1e-9)) return m * magnitude;
  }
  return 10.0 * magnitude;
}

int StepDecimals(double step) {
  int decimals = 0;
  while (decimals < 6) {
    const double scaled = step * std::pow(10.0, decimals);
    if (std::fabs(scaled - std::round(scaled)) < 1e-6 * scaled) break;
    ++decimals;
  }
  return decimals;
}

Axis NiceAxis(double low, double high, double target_ticks) {
  if (!(high > low)) {
    const double pad = std::max(std::fabs(high) * 0.05, 1.0);
    low -= pad;
    high += pad;
  }
  Axis axis;
  axis.step = NiceStep(high - low, target_ticks);
  axis.low = std::floor(low / axis.step + 1e-9) * axis.step;
  axis.high = std::ceil(high / axis.step - 1e-9) * axis.step;
  axis.first_tick = axis.low;
  axis.decimals = StepDecimals(axis.step);
  return axis;
}

// An axis of exactly [low, high] (low below high), with the round ticks inside it.
Axis FixedAxis(double low, double high, double target_ticks) {
  Axis axis;
  axis.low = low;
  axis.high = high;
  axis.step = NiceStep(high - low, target_ticks);
  axis.first_tick = std::ceil(low / axis.step - 1e-9) * axis.step;
  axis.decimals = StepDecimals(axis.step);
  return axis;
}

std::vector<double> TickValues(const Axis& axis) {
  std::vector<double> ticks;
  const int count = static_cast<int>(std::floor((axis.high - axis.first_tick) / axis.step + 1e-9));
  for (int i = 0; i <= count; ++i) {
    const double v = axis.first_tick + i * axis.step;
    ticks.push_back(std::fabs(v) < axis.step * 1e-9 ? 0.0 : v);
  }
  return ticks;
}

// A tick value with the true minus sign, which lines up with the digits.
std::string TickText(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, std::fabs(value));
  return (value < 0 ? "\u2212" : "") + std::string(text);
}

// The characters of a UTF-8 text, each as its bytes.
std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> characters;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t end = i + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    characters.push_back(text.substr(i, end - i));
    i = end;
  }
  return characters;
}

// Drops characters from the middle, behind an ellipsis, until the text fits: both the folder
// and the end of a file name (and its frequency) stay readable. The end keeps the odd character.
std::string FitInTheMiddle(Canvas& canvas, const std::string& text, double max_width) {
  if (canvas.TextWidth(text) <= max_width) return text;
  const std::vector<std::string> characters = Characters(text);
  const std::size_t n = characters.size();
  for (std::size_t kept = n - 1; kept > 0; --kept) {
    const std::size_t head = kept / 2;
    std::string shorter;
    for (std::size_t i = 0; i < head; ++i) shorter += characters[i];
    shorter += "\u2026";
    for (std::size_t i = n - (kept - head); i < n; ++i) shorter += characters[i];
    if (canvas.TextWidth(shorter) <= max_width) return shorter;
  }
  return "\u2026";
}

// The text in lines that each fit `room`, broken between words; a word too long for a line of
// its own is shortened in the middle.
std::vector<std::string> WrappedLines(Canvas& canvas, const std::string& text, double room) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::string word = text.substr(at, end - at);
    at = end + 1;
    if (word.empty()) continue;
    const std::string longer = line.empty() ? word : line + " " + word;
    if (line.empty() || canvas.TextWidth(longer) <= room) {
      line = longer;
      continue;
    }
    lines.push_back(FitInTheMiddle(canvas, line, room));
    line = word;
  }
  if (!line.empty()) lines.push_back(FitInTheMiddle(canvas, line, room));
  return lines;
}

void SetGrey(Canvas& canvas, double grey) { canvas.SetColour(grey, grey, grey); }

void SetSeriesColour(Canvas& canvas, int index) {
  const SeriesColour colour = SeriesColourOf(index);
  canvas.SetColour(colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0);
}

void SetSeriesStyle(Canvas& canvas, int index) {
  SetSeriesColour(canvas, index);
  const Dashes& dashes = kDashes[(index / kSeriesColours) % std::size(kDashes)];
  canvas.SetLine(kSeriesLineWidth, dashes, dashes.count == 0);
}

// The series' marker centred on (x, y), stroked solid in its colour.
void DrawMarker(Canvas& canvas, int index, double x, double y) {
  const Marker marker = kMarkers[static_cast<std::size_t>(index) % std::size(kMarkers)];
  const double r = kMarkerRadius;
  SetSeriesColour(canvas, index);
  canvas.SetLine(kMarkerLineWidth, kDashes[0], false);
  switch (marker) {
    case Marker::kCircle: canvas.Circle(x, y, r); break;
    case Marker::kSquare: {
      const double h = r * 0.85;
      canvas.MoveTo(x - h, y - h);
      canvas.LineTo(x + h, y - h);
      canvas.LineTo(x + h, y + h);
      canvas.LineTo(x - h, y + h);
      canvas.ClosePath();
      break;
    }
    case Marker::kTriangle:
      canvas.MoveTo(x, y - r * 1.15);
      canvas.LineTo(x + r, y + r * 0.6);
      canvas.LineTo(x - r, y + r * 0.6);
      canvas.ClosePath();
      break;
    case Marker::kDiamond:
      canvas.MoveTo(x, y - r * 1.2);
      canvas.LineTo(x + r, y);
      canvas.LineTo(x, y + r * 1.2);
      canvas.LineTo(x - r, y);
      canvas.ClosePath();
      break;
    case Marker::kCross:
      canvas.MoveTo(x - r, y - r);
      canvas.LineTo(x + r, y + r);
      canvas.MoveTo(x - r, y + r);
      canvas.LineTo(x + r, y - r);
      break;
  }
  static constexpr const char* kNames[] = {"marker circle", "marker square", "marker triangle", "marker diamond",
                                           "marker cross"};
  canvas.Stroke(kNames[static_cast<std::size_t>(marker)]);
}

// A 1-unit line on pixel centres stays sharp in the PNG.
double Crisp(double v) { return std::floor(v) + 0.5; }

struct Extent {
  double x_low = std::numeric_limits<double>::infinity();
  double x_high = -std::numeric_limits<double>::infinity();
  double y_low = std::numeric_limits<double>::infinity();
  double y_high = -std::numeric_limits<double>::infinity();
  bool empty() const { return !(x_low <= x_high); }
};

Extent DataExtent(const Chart& chart) {
  Extent e;
  for (const ChartSeries& series : chart.series) {
    for (const ChartPoint& p : series.points) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
      e.x_low = std::min(e.x_low, p.x);
      e.x_high = std::max(e.x_high, p.x);
      e.y_low = std::min(e.y_low, p.y);
      e.y_high = std::max(e.y_high, p.y);
    }
  }
  return e;
}

void DrawChart(Canvas& canvas, const Chart& chart, const Extent& extent) {
  const double width = kChartWidth;
  const double height = kChartHeight;
  canvas.PaintWhite();

  // The title, made smaller when it would not fit across the page.
  double title_size = kTitleFontSize;
  canvas.SetFont(title_size, true);
  const double title_room = width - 2 * kMargin;
  const double title_width = canvas.TextWidth(chart.title);
  if (title_width > title_room) {
    title_size = std::max(9.0, title_size * title_room / title_width);
    canvas.SetFont(title_size, true);
  }
  SetGrey(canvas, kInk);
  canvas.Text(std::max(kMargin, (width - canvas.TextWidth(chart.title)) / 2), kMargin + kTitleFontSize, chart.title);

  // The warning under the title, centred, wrapped into as many lines as it needs: a warning is
  // never cut short.
  double warning_height = 0;
  if (!chart.warning.empty()) {
    canvas.SetFont(kLabelFontSize, false);
    canvas.SetColour(kWarningRed, kWarningGreen, kWarningBlue);
    for (const std::string& line : WrappedLines(canvas, chart.warning, title_room)) {
      warning_height += kLabelFontSize + kWarningLineGap;
      canvas.Text(std::max(kMargin, (width - canvas.TextWidth(line)) / 2),
                  kMargin + kTitleFontSize + kWarningGap / 2 - kWarningLineGap + warning_height, line);
    }
    warning_height += kWarningGap - kWarningLineGap;
  }

  const double plot_top = kMargin + kTitleFontSize + 20 + warning_height;
  const double plot_bottom = height - kMargin - kAxisTitleFontSize - kLabelFontSize - kTickLength - 14;

  // The legend: as many rows as the plot is high, then further columns.
  canvas.SetFont(kLabelFontSize, false);
  const int count = static_cast<int>(chart.series.size());
  const int rows_fit = std::max(1, static_cast<int>((plot_bottom - plot_top) / kLegendRow));
  const int columns = std::max(1, (count + rows_fit - 1) / rows_fit);
  const int rows = std::max(1, (count + columns - 1) / columns);
  const double column_room = width * 0.45 / columns - kSwatchLength - kSwatchGap - kLegendColumnGap;
  const double label_room = std::max(40.0, std::min(kLegendLabelMaxWidth, column_room));
  std::vector<std::string> labels;
  double label_width = 0;
  for (const ChartSeries& series : chart.series) {
    labels.push_back(FitInTheMiddle(canvas, series.label, label_room));
    label_width = std::max(label_width, canvas.TextWidth(labels.back()));
  }
  const double column_width = kSwatchLength + kSwatchGap + label_width + kLegendColumnGap;
  const double legend_width = columns * column_width - kLegendColumnGap;
  const double legend_left = width - kMargin - legend_width;

  const Axis x_axis = NiceAxis(extent.x_low, extent.x_high, 9);
  const double y_target = std::max(3.0, (plot_bottom - plot_top) / 60);
  Axis y_axis;
  if (chart.y_range) {
    y_axis = FixedAxis(chart.y_range->low, chart.y_range->high, y_target);
  } else {
    const double y_pad = (extent.y_high - extent.y_low) * 0.02;
    y_axis = NiceAxis(extent.y_low - y_pad, extent.y_high + y_pad, y_target);
  }
  const std::vector<double> x_ticks = TickValues(x_axis);
  const std::vector<double> y_ticks = TickValues(y_axis);
  std::vector<std::string> y_texts;
  double y_text_width = 0;
  for (double v : y_ticks) {
    y_texts.push_back(TickText(v, y_axis.decimals));
    y_text_width = std::max(y_text_width, canvas.TextWidth(y_texts.back()));
  }

  const double plot_left = kMargin + kAxisTitleFontSize + 10 + y_text_width + kTickLength + 6;
  const double plot_right = legend_left - 24;
  const auto to_x = [&](double x) {
    return plot_left + (x - x_axis.low) / (x_axis.high - x_axis.low) * (plot_right - plot_left);
  };
  const auto to_y = [&](double y) {
    return plot_bottom - (y - y_axis.low) / (y_axis.high - y_axis.low) * (plot_bottom - plot_top);
  };

  // The light grid, one line per tick inside the plot.
  SetGrey(canvas, kGridGrey);
  canvas.SetLine(1, kDashes[0], false);
  for (double v : x_ticks) {
    canvas.MoveTo(Crisp(to_x(v)), plot_top);
    canvas.LineTo(Crisp(to_x(v)), plot_bottom);
  }
  for (double v : y_ticks) {
    canvas.MoveTo(plot_left, Crisp(to_y(v)));
    canvas.LineTo(plot_right, Crisp(to_y(v)));
  }
  canvas.Stroke("grid");

  // The frame and the tick marks with their labels.
  SetGrey(canvas, kFrameGrey);
  const double frame_left = Crisp(plot_left), frame_top = Crisp(plot_top);
  const double frame_right = frame_left + std::round(plot_right - plot_left);
  const double frame_bottom = frame_top + std::round(plot_bottom - plot_top);
  canvas.MoveTo(frame_left, frame_top);
  canvas.LineTo(frame_right, frame_top);
  canvas.LineTo(frame_right, frame_bottom);
  canvas.LineTo(frame_left, frame_bottom);
  canvas.ClosePath();
  for (double v : x_ticks) {
    canvas.MoveTo(Crisp(to_x(v)), Crisp(plot_bottom));
    canvas.LineTo(Crisp(to_x(v)), Crisp(plot_bottom) + kTickLength);
  }
  for (double v : y_ticks) {
    canvas.MoveTo(Crisp(plot_left), Crisp(to_y(v)));
    canvas.LineTo(Crisp(plot_left) - kTickLength, Crisp(to_y(v)));
  }
  canvas.Stroke("frame");

  SetGrey(canvas, kInk);
  for (double v : x_ticks) {
    const std::string text = TickText(v, x_axis.decimals);
    canvas.Text(to_x(v) - canvas.TextWidth(text) / 2, plot_bottom + kTickLength + 4 + kLabelFontSize, text);
  }
  for (std::size_t i = 0; i < y_ticks.size(); ++i) {
    canvas.Text(plot_left - kTickLength - 4 - canvas.TextWidth(y_texts[i]), to_y(y_ticks[i]) + kLabelFontSize * 0.36,
                y_texts[i]);
  }

  // The axis titles; the y title reads upwards.
  canvas.SetFont(kAxisTitleFontSize, false);
  canvas.Text((plot_left + plot_right - canvas.TextWidth(chart.x_title)) / 2, height - kMargin, chart.x_title);
  canvas.Text(kMargin + kAxisTitleFontSize, (plot_top + plot_bottom + canvas.TextWidth(chart.y_title)) / 2,
              chart.y_title, true);

  // The lines, each one path, then their markers, clipped to the plot.
  canvas.ClipTo(plot_left, plot_top, plot_right - plot_left, plot_bottom - plot_top);
  for (int i = 0; i < count; ++i) {
    SetSeriesStyle(canvas, i);
    bool drawing = false;
    for (const ChartPoint& p : chart.series[static_cast<std::size_t>(i)].points) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
        drawing = false;
        continue;
      }
      if (drawing) {
        canvas.LineTo(to_x(p.x), to_y(p.y));
      } else {
        canvas.MoveTo(to_x(p.x), to_y(p.y));
        drawing = true;
      }
    }
    canvas.Stroke("line");
  }
  for (int i = 0; i < count; ++i) {
    const std::vector<ChartPoint>& points = chart.series[static_cast<std::size_t>(i)].points;
    for (std::size_t j = static_cast<std::size_t>(i % kMarkerEvery); j < points.size(); j += kMarkerEvery) {
      if (std::isfinite(points[j].x) && std::isfinite(points[j].y))
        DrawMarker(canvas, i, to_x(points[j].x), to_y(points[j].y));
    }
  }
  canvas.Unclip();

  // The legend entries, column by column: the line with its marker, and the label.
  canvas.SetFont(kLabelFontSize, false);
  for (int i = 0; i < count; ++i) {
    const double x = legend_left + (i / rows) * column_width;
    const double y = plot_top + 6 + (i % rows) * kLegendRow;
    SetSeriesStyle(canvas, i);
    canvas.MoveTo(x, y + kLegendRow / 2);
    canvas.LineTo(x + kSwatchLength, y + kLegendRow / 2);
    canvas.Stroke("swatch");
    DrawMarker(canvas, i, x + kSwatchLength / 2, y + kLegendRow / 2);
    SetGrey(canvas, kInk);
    canvas.Text(x + kSwatchLength + kSwatchGap, y + kLegendRow / 2 + kLabelFontSize * 0.36,
                labels[static_cast<std::size_t>(i)]);
  }
}

// Cairo's stream writer onto a file descriptor, keeping the first system error.
struct FileSink {
  int fd = -1;
  int error = 0;
};

cairo_status_t WriteToSink(void* closure, const unsigned char* data, unsigned int length) {
  auto* sink = static_cast<FileSink*>(closure);
  while (length > 0) {
    const ssize_t written = ::write(sink->fd, data, length);
    if (written < 0) {
      if (errno == EINTR) continue;
      sink->error = errno;
      return CAIRO_STATUS_WRITE_ERROR;
    }
    data += written;
    length -= static_cast<unsigned int>(written);
  }
  return CAIRO_STATUS_SUCCESS;
}

// Draws and encodes into the sink; the reason when that failed.
std::string Render(const Chart& chart, const Extent& extent, ChartFormat format, FileSink& sink) {
  if (format == ChartFormat::kSvg) {
    SvgCanvas canvas;
    DrawChart(canvas, chart, extent);
    const std::string svg = canvas.Finish();
    if (svg.empty()) return "the text could not be measured";
    const cairo_status_t status =
        WriteToSink(&sink, reinterpret_cast<const unsigned char*>(svg.data()), static_cast<unsigned int>(svg.size()));
    if (sink.error != 0) return std::strerror(sink.error);
    if (status != CAIRO_STATUS_SUCCESS) return cairo_status_to_string(status);
    return {};
  }
  cairo_surface_t* surface = nullptr;
  if (format == ChartFormat::kPng) {
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kChartWidth, kChartHeight);
  } else {
    surface = cairo_pdf_surface_create_for_stream(WriteToSink, &sink, kChartWidth, kChartHeight);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, chart.title.c_str());
  }
  cairo_t* cr = cairo_create(surface);
  CairoCanvas canvas(cr);
  DrawChart(canvas, chart, extent);
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  if (status == CAIRO_STATUS_SUCCESS && format == ChartFormat::kPng) {
    status = cairo_surface_write_to_png_stream(surface, WriteToSink, &sink);
  }
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (sink.error != 0) return std::strerror(sink.error);
  if (status != CAIRO_STATUS_SUCCESS) return cairo_status_to_string(status);
  return {};
}

}  // namespace

ChartOutcome WriteChart(const Chart& chart, const std::string& path, std::optional<ChartFormat> given_format) {
  const bool standard_output = path == kStandardOutput;
  const auto refused = [&](const std::string& why) {
    return ChartOutcome{false, (standard_output ? std::string("standard output") : path) + ": " + why};
  };
  const std::optional<ChartFormat> format = given_format ? given_format : ChartFormatOf(path);
  if (!format) return refused("the chart format follows the extension: .png, .svg or .pdf");
  const Extent extent = DataExtent(chart);
  if (extent.empty()) return refused("no line to draw");
  if (chart.y_range && !(std::isfinite(chart.y_range->low) && std::isfinite(chart.y_range->high) &&
                         chart.y_range->low < chart.y_range->high))
    return refused("the y range needs a finite low below its high");

  if (standard_output) {
    FileSink sink;
    sink.fd = STDOUT_FILENO;
    const std::string failure = Render(chart, extent, *format, sink);
    if (!failure.empty()) return refused(failure);
    return {true, {}};
  }

  // Written whole, as every named output is (runtime/whole_file.h).
  runtime::WholeFile file;
  std::string failure;
  if (!file.Open(path, failure)) return refused(failure);
  FileSink sink;
  sink.fd = file.Descriptor();
  failure = Render(chart, extent, *format, sink);
  if (!failure.empty()) {
    file.Discard();  // the old file stays
    return refused(failure);
  }
  if (!file.Commit(failure)) return refused(failure);
  return {true, {}};
}

}  // namespace chart
