#include "fftable/table_writer.h"

#include "fftable/table_layout.h"
#include "runtime/degrees.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <stdexcept>

namespace fftable {
namespace {

double ToDbi(double linear, double floor_dbi) {
  if (!(linear > 0.0)) return floor_dbi;
  return std::max(10.0 * std::log10(linear), floor_dbi);
}

// Keeps every number inside its columns.

std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The value right-aligned in `width` columns with `decimals` decimals, as "%W.Df" writes it.
std::string Fixed(int width, int decimals, double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%*.*f", width, decimals, value);
  return text;
}

// The columns before the gain field: the azimuth (1-3), theta (4-9) and the two polarisations'
// gains (10-17, 18-25).
constexpr int kThetaWidth = 6;
constexpr int kPartWidth = 8;
static_assert(kAzimuthWidth + kThetaWidth + 2 * kPartWidth == kColumnsBeforeGain);

const char* LineEndBytes(LineEnd line_end) {
  switch (line_end) {
    case LineEnd::kCrLf: return "\r\n";
    case LineEnd::kLf: return "\n";
    case LineEnd::kCr: return "\r";
    case LineEnd::kLfCr: return "\n\r";
  }
  return "\r\n";
}

bool UsesCommas(DecimalMark decimal) {
  return decimal == DecimalMark::kCommaColumn30 || decimal == DecimalMark::kCommaColumn33;
}

void PointsToCommas(std::string& text) { std::replace(text.begin(), text.end(), '.', ','); }

}  // namespace

GainFunction PatternGain(const Pattern& pattern) {
  const double floor_dbi = pattern.floor_dbi;
  switch (pattern.kind) {
    case PatternKind::kIsotropic: {
      const double gain = pattern.gain_dbi.value_or(0.0);
      return [gain](int, int) { return gain; };
    }
    case PatternKind::kZenithCap: {
      // A lossless cap holds all the power in 2 pi (1 - cos a) steradians. On the 1-degree grid
      // the cap's last row stands for the half degree beyond it too, so a = half-angle + 0.5.
      const double half_angle = pattern.cap_half_angle_deg;
      const double solid_angle_share = (1.0 - std::cos((half_angle + 0.5) * runtime::kRadiansPerDegree)) / 2.0;
      const double peak = pattern.gain_dbi.value_or(ToDbi(1.0 / solid_angle_share, floor_dbi));
      return [half_angle, peak, floor_dbi](int theta, int) { return theta <= half_angle ? peak : floor_dbi; };
    }
    case PatternKind::kDipole: {
      const double scale = pattern.gain_dbi ? std::pow(10.0, *pattern.gain_dbi / 10.0) / 1.6409 : 1.0;
      return [scale, floor_dbi](int theta, int) {
        const double s = std::sin(theta * runtime::kRadiansPerDegree);
        if (theta == 0 || theta == 180) return floor_dbi;
        const double field = std::cos(std::numbers::pi / 2.0 * std::cos(theta * runtime::kRadiansPerDegree)) / s;
        return ToDbi(scale * 1.6409 * field * field, floor_dbi);
      };
    }
    case PatternKind::kBeam: {
      // cos^n over the front hemisphere carries 2 pi / (n + 1) steradians: peak 2 (n + 1).
      double exponent = 0.0;
      double peak_linear = 0.0;
      if (pattern.beam_exponent) {
        exponent = *pattern.beam_exponent;
        peak_linear = pattern.gain_dbi ? std::pow(10.0, *pattern.gain_dbi / 10.0) : 2.0 * (exponent + 1.0);
      } else {
        peak_linear = std::pow(10.0, pattern.gain_dbi.value_or(15.0) / 10.0);
        exponent = std::max(peak_linear / 2.0 - 1.0, 0.0);
      }
      const double boresight_theta = (90.0 - pattern.beam_elevation_deg) * runtime::kRadiansPerDegree;
      const double boresight_azimuth = pattern.beam_azimuth_deg * runtime::kRadiansPerDegree;
      const double bx = std::sin(boresight_theta) * std::cos(boresight_azimuth);
      const double by = std::sin(boresight_theta) * std::sin(boresight_azimuth);
      const double bz = std::cos(boresight_theta);
      return [=](int theta, int azimuth) {
        const double t = theta * runtime::kRadiansPerDegree;
        const double a = azimuth * runtime::kRadiansPerDegree;
        const double cos_off = std::sin(t) * std::cos(a) * bx + std::sin(t) * std::sin(a) * by + std::cos(t) * bz;
        if (cos_off <= 0.0) return floor_dbi;
        return ToDbi(peak_linear * std::pow(cos_off, exponent), floor_dbi);
      };
    }
  }
  return [](int, int) { return 0.0; };
}

std::string DescribePattern(const Pattern& pattern) {
  char text[160];
  switch (pattern.kind) {
    case PatternKind::kIsotropic:
      std::snprintf(text, sizeof text, "isotropic, %.2f dBi", pattern.gain_dbi.value_or(0.0));
      break;
    case PatternKind::kZenithCap:
      std::snprintf(text, sizeof text, "zenith cap, half-angle %.1f deg", pattern.cap_half_angle_deg);
      break;
    case PatternKind::kDipole: std::snprintf(text, sizeof text, "vertical half-wave dipole in free space"); break;
    case PatternKind::kBeam:
      std::snprintf(text, sizeof text, "cos^n beam towards azimuth %.1f deg, elevation %.1f deg",
                    pattern.beam_azimuth_deg, pattern.beam_elevation_deg);
      break;
  }
  return text;
}

std::string DataLine(int theta, int azimuth, double tot_db, DecimalMark decimal) {
  const bool short_line = decimal == DecimalMark::kPointShort || decimal == DecimalMark::kCommaColumn30;
  const double total = short_line ? std::clamp(tot_db, -999.99, 9999.99) : std::clamp(tot_db, -999999.99, 9999999.99);
  const double part = std::clamp(total - 3.01, -9999.99, 99999.99);  // the two polarisations, for the look of it
  std::string line = Fixed(kAzimuthWidth, 0, azimuth) + Fixed(kThetaWidth, 1, theta) + Fixed(kPartWidth, 2, part) +
                     Fixed(kPartWidth, 2, part);
  line += Fixed(short_line ? kShortGainWidth : kGainWidth, 2, total);  // from column 26
  if (!short_line) line += "     0.00     0.00";
  if (UsesCommas(decimal)) PointsToCommas(line);
  return line;
}

std::string TableText(const GainFunction& gain, const WriterOptions& options) {
  const std::string line_end = LineEndBytes(options.line_end);
  std::string out;
  out.reserve(static_cast<std::size_t>(kTableLines + options.trailing_lines) * 64);

  int line_number = 0;
  bool stopped = false;
  auto put = [&](const std::string& line) {
    ++line_number;
    if (stopped) return;
    if (options.damage == Damage::kTruncate && line_number > options.damage_line) {
      stopped = true;
      return;
    }
    if (options.damage == Damage::kDropLine && line_number == options.damage_line) return;
    if (options.damage == Damage::kEndOfFileByte && line_number == options.damage_line) out += '\x1a';
    out += line;
    out += line_end;
  };

  put(" " + options.title);
  put(" Far-field table written by fftab_gen");
  put(" 1 deg. resolution: 181 theta slices (180 down to 0) of 361 azimuths (0 to 360)");
  put(" Theta is the angle from the zenith; elevation = 90 - theta");
  put(" Gains in dBi; total gain in " + GainColumnsWords());
  for (int i = 6; i <= kPreambleLines; ++i) put("");

  const std::string header_word = options.damage == Damage::kLowerCaseHeader ? "azimuth" : std::string(kHeadingWord);
  // Each slice: its " Theta = " line, the heading, the units; the layout must say the same.
  static_assert(kSliceHeaderLines == 3 && kSliceHeadingLine == 2);
  const bool short_line = options.decimal == DecimalMark::kPointShort || options.decimal == DecimalMark::kCommaColumn30;
  for (int theta = kFirstTheta; theta >= 0; --theta) {
    put(Format(" Theta = %.0f deg", theta) + Format(" (elevation %.0f deg)", 90 - theta));
    put(header_word + " Theta   Vert.    Hor.    Total" + (short_line ? "" : "   Phase.V  Phase.H"));
    put(" deg.   deg.    dBi     dBi      dBi" + std::string(short_line ? "" : "      deg.     deg."));
    for (int azimuth = 0; azimuth <= kLastAzimuth; ++azimuth) {
      const int written_azimuth = options.damage == Damage::kAzimuthStep2 ? 2 * azimuth : azimuth;
      std::string line = DataLine(theta, written_azimuth, gain(theta, azimuth), options.decimal);
      if (options.damage == Damage::kBadLastLine && theta == 0 && azimuth == kLastAzimuth) line = " " + line;
      put(line);
    }
  }
  for (int i = 1; i <= options.trailing_lines; ++i) put(Format(" Trailing line %.0f", i));

  if (!options.last_line_end && out.size() >= line_end.size()) out.resize(out.size() - line_end.size());
  return out;
}

void WriteTableFile(const std::string& path, const GainFunction& gain, const WriterOptions& options) {
  const std::string text = TableText(gain, options);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) throw std::runtime_error("WriteTableFile: cannot create " + path);
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  file.close();
  if (!file) throw std::runtime_error("WriteTableFile: cannot write " + path);
}

}  // namespace fftable
