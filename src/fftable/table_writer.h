// Writes far-field tables in the format the loader reads, from gain patterns: the table
// generator's engine, and the way tests make full-size tables without committing any.
//
// The patterns are lossless idealisations (their gain integrates to about 1 over the sphere),
// so the average gain of a generated table is about 1 unless a floor or a peak is forced.
// The writer can damage a table on purpose (a dropped line, a truncation, a byte 26, a wrong
// header word, a 2-degree azimuth step, a last line that does not begin with "360").
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "fftable/table_layout.h"

namespace fftable {

enum class PatternKind {
  kIsotropic,  // the same gain in every direction
  kZenithCap,  // constant gain inside a cone around the zenith, the floor elsewhere
  kDipole,     // a vertical half-wave dipole in free space (2.15 dBi on the horizon)
  kBeam,       // cos^n of the angle from a boresight, the floor behind it
};

struct Pattern {
  PatternKind kind = PatternKind::kIsotropic;
  // Isotropic: the gain (default 0 dBi). Cap and beam: the peak gain; without it the peak
  // follows from the cone angle or the exponent so that no power is lost.
  std::optional<double> gain_dbi;
  double cap_half_angle_deg = 60.0;
  double beam_azimuth_deg = 0.0;
  double beam_elevation_deg = 90.0;  // 90 - theta of the boresight
  // cos^n; without it the exponent follows from the peak gain (2(n+1) = peak, linear).
  std::optional<double> beam_exponent;
  double floor_dbi = -100.0;  // where the pattern has no power; also the lower clamp
};

// The gain in dBi for a direction, rounded to the two decimals the table holds.
using GainFunction = std::function<double(int theta, int azimuth)>;

GainFunction PatternGain(const Pattern& pattern);
std::string DescribePattern(const Pattern& pattern);

enum class LineEnd { kCrLf, kLf, kCr, kLfCr };

enum class DecimalMark {
  kPoint,          // "    -12.34" in columns 26-35, more columns after it
  kPointShort,     // " -12.34" in columns 26-32, the line ends there
  kCommaColumn30,  // " -12,34" in columns 26-32, the line ends there
  kCommaColumn33,  // "    -12,34" in columns 26-35, more columns after it
};

enum class Damage {
  kNone,
  kLowerCaseHeader,  // every slice header says "azimuth"
  kAzimuthStep2,     // the azimuth fields count in steps of 2
  kBadLastLine,      // the last data line begins with a blank
  kDropLine,         // line `damage_line` of the table is left out
  kTruncate,         // only the first `damage_line` lines are written
  kEndOfFileByte,    // a byte 26 stands at the start of line `damage_line`
};

struct WriterOptions {
  LineEnd line_end = LineEnd::kCrLf;
  DecimalMark decimal = DecimalMark::kPoint;
  std::string title = "Far-field table";  // the first preamble line
  int trailing_lines = 0;                 // free lines after the table
  bool last_line_end = true;              // false: the file's last line has no line end
  Damage damage = Damage::kNone;
  int damage_line = 0;
};

// One data line as written (without its line end).
std::string DataLine(int theta, int azimuth, double tot_db, DecimalMark decimal);

// The whole file.
std::string TableText(const GainFunction& gain, const WriterOptions& options);
// Writes the file; throws std::runtime_error naming the path when it cannot.
void WriteTableFile(const std::string& path, const GainFunction& gain, const WriterOptions& options);

}  // namespace fftable
