// The text of the results: the three summary lines, the heading and the row of each Alpha, as
// both front ends show them. The window prints these pieces one by one, each in its own way (a
// label with the fit check, a number where the cursor stands); the command line joins them. So
// a figure has one template and one place, and both show it digit for digit the same.
#pragma once

#include <cstdint>
#include <source_location>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "fftable/ff_table.h"
#include "gta/sweep.h"

namespace gta {

// The numeric templates of the figures, for every front end that shows them (the window's
// screen, the command line's text and its compare table).
namespace figure {
inline constexpr std::string_view kAverageGain = "#.###";         // AG, linear
inline constexpr std::string_view kAverageGainDb = "+#.##";       // AG in dB
inline constexpr std::string_view kMaxGain = "+##.##";            // dBi
inline constexpr std::string_view kDegrees = "###";               // azimuth and elevation of the maximum
inline constexpr std::string_view kTemperature = "#,###,###.##";  // T_sky, T_earth, T_pattern, T_total
inline constexpr std::string_view kLossTemperature = "+###.##";   // T_loss
inline constexpr std::string_view kAlpha = "##";                  // degrees
inline constexpr std::string_view kGta = "+##.###";               // G/Ta in dB/K
}  // namespace figure

enum class PieceKind {
  kLabel,   // fixed text
  kNumber,  // a value through its numeric template
};

// A number is formatted only when its text is asked for (PieceText), so that a value its
// template cannot show (error 5) fails where it is printed, after the pieces before it, and the
// error names the line that laid the figure out.
struct Piece {
  PieceKind kind;
  std::string label;                  // kLabel
  std::string_view numeric_template;  // kNumber
  std::variant<std::int32_t, float, double> value;
  std::source_location where;
};

using ResultLine = std::vector<Piece>;

// " Average Gain (AG, caution: rounded display!) = 1.000 (/) = -0.00 dBi"
ResultLine AverageGainLine(const Sweep& sweep);
// " Max Gain = +15.00 dBi at azimuth =  90 degree(s) and elevation =  30 degree(s)"
ResultLine MaxGainLine(const fftable::FFTable& table);
// "  T_sky = ... K" and " T_earth = ... K", 30 blanks apart.
ResultLine TemperatureLine(float T_sky, float T_earth);
ResultLine HeadingLine();
ResultLine AlphaRowLine(const Sweep& sweep, std::int16_t Alpha);

std::string PieceText(const Piece& piece);
// The pieces joined.
std::string LineText(const ResultLine& line);

// The warning shown beside the key prompt when AG, compared in single precision, is 1.001 or
// more.
bool ShowsAverageGainWarning(double AG);
inline constexpr std::string_view kAverageGainWarning = " Computed AG >= 1.001, G/Ta corrections may be needed";

}  // namespace gta
