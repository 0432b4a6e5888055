#include "import/converted_table.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "fftable/ff_table.h"
#include "fftable/table_layout.h"
#include "import/number_field.h"
#include "import/table_average_gain.h"
#include "import/table_decimals.h"

namespace importer {
namespace {

constexpr std::size_t kPreambleWidth = 100;

// Words of `text` in lines of at most `width` characters, each after `indent`.
std::vector<std::string> Wrap(std::string_view text, std::size_t width, std::string_view indent) {
  std::vector<std::string> lines;
  std::string line(indent);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(start, end - start);
    if (line.size() > indent.size() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line = std::string(indent);
    }
    if (line.size() > indent.size()) line += ' ';
    line += word;
    start = end + 1;
  }
  if (line.size() > indent.size()) lines.push_back(line);
  return lines;
}

std::string Printed(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

constexpr std::string_view kSourceLine = " Source format: ";
constexpr std::string_view kFrequencyWords = "; frequency: ";
constexpr std::string_view kMegahertz = " MHz";

std::vector<std::string> Preamble(const ImportedPattern& pattern, std::string_view source_name,
                                  std::string_view program) {
  std::vector<std::string> lines;
  lines.push_back(" Far-field table converted by " + std::string(program) + " from " + std::string(source_name));
  lines.push_back(std::string(kSourceLine) + pattern.format + ", " + pattern.quantity + std::string(kFrequencyWords) +
                  (pattern.frequency_mhz ? Printed("%.6g", *pattern.frequency_mhz) + std::string(kMegahertz)
                                         : std::string("not given")));
  lines.push_back(
      " Source grid: " + pattern.source_grid + " degrees, " +
      (pattern.resampling.empty() ? std::string("resampled to 1 degree in linear power") : pattern.resampling));
  std::string average = " Average gain: " + Printed("%.5f", pattern.source_average_gain) + " on the source grid, " +
                        Printed("%.5f", TableAverageGain(pattern.tot_db)) + " after resampling";
  if (pattern.reported_average_gain)
    average += "; NEC's AVERAGE POWER GAIN " + Printed("%.5f", *pattern.reported_average_gain);
  lines.push_back(average);
  constexpr std::size_t kWarningLines = 4;  // lines 5 to 8
  std::vector<std::string> warnings;
  for (const std::string& warning : pattern.warnings) {
    for (std::string& line : Wrap("Warning: " + warning, kPreambleWidth, " ")) warnings.push_back(std::move(line));
  }
  if (warnings.size() > kWarningLines) {
    warnings.resize(kWarningLines - 1);
    warnings.push_back(" (more warnings: see the converter's standard error)");
  }
  for (std::string& line : warnings) lines.push_back(std::move(line));
  while (lines.size() < fftable::kPreambleLines - 1) lines.emplace_back();
  lines.push_back(" Theta is the angle from the zenith (elevation = 90 - theta); total gain in dBi in " +
                  fftable::GainColumnsWords());
  return lines;
}

// Writes `value` right-aligned in `width` characters; returns the new end.
char* RightAligned(char* out, int value, int width) {
  char digits[12];
  int n = 0;
  unsigned magnitude = value < 0 ? 0U - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude > 0);
  if (value < 0) digits[n++] = '-';
  for (int pad = width - n; pad > 0; --pad) *out++ = ' ';
  while (n > 0) *out++ = digits[--n];
  return out;
}

// "  0   180.0   -90.0         -12.34": the azimuth in columns 1-3, theta and the elevation,
// the gain right-aligned in columns 26-35.
std::size_t DataLine(int azimuth, int theta, long long cents, char* out) {
  char* p = RightAligned(out, azimuth, fftable::kAzimuthWidth);
  p = RightAligned(p, theta, 6);
  *p++ = '.';
  *p++ = '0';
  p = RightAligned(p, 90 - theta, 6);
  *p++ = '.';
  *p++ = '0';
  char gain[24];
  const std::size_t length = WriteCents(cents, gain);
  while (p < out + fftable::kGainLastColumn - length) *p++ = ' ';
  std::memcpy(p, gain, length);
  p += length;
  *p++ = '\n';
  return static_cast<std::size_t>(p - out);
}

}  // namespace

std::string ConvertedTableText(const ImportedPattern& pattern, std::string_view source_name, std::string_view program) {
  std::string text;
  text.reserve(static_cast<std::size_t>(fftable::kTableLines) * 37);
  for (const std::string& line : Preamble(pattern, source_name, program)) {
    text += line;
    text += '\n';
  }
  char line[64];
  // Each slice: its " Theta = " line, the heading, the units; the layout must say the same.
  static_assert(fftable::kSliceHeaderLines == 3 && fftable::kSliceHeadingLine == 2);
  const std::string heading = std::string(fftable::kHeadingWord) + " Theta  Elev.      Total\n";
  for (int theta = fftable::kFirstTheta; theta >= 0; --theta) {
    text += Printed(" Theta = %.0f deg", theta) + Printed(" (elevation %.0f deg)", 90 - theta) + "\n";
    text += heading;
    text += " deg.   deg.   deg.        dBi\n";
    for (int azimuth = 0; azimuth <= fftable::kLastAzimuth; ++azimuth) {
      const long long cents = TableCents(pattern.tot_db[fftable::DirectionIndex(azimuth, theta)]);
      text.append(line, DataLine(azimuth, theta, cents, line));
    }
  }
  return text;
}

std::optional<double> ConvertedTableFrequency(std::string_view first_bytes) {
  // The second line, ended as the table loader ends lines.
  std::size_t start = first_bytes.find_first_of("\r\n");
  if (start == std::string_view::npos) return std::nullopt;
  const char first_end = first_bytes[start++];
  if (start < first_bytes.size() && (first_bytes[start] == '\r' || first_bytes[start] == '\n') &&
      first_bytes[start] != first_end)
    ++start;
  const std::size_t end = first_bytes.find_first_of("\r\n", start);
  if (end == std::string_view::npos) return std::nullopt;
  std::string_view line = first_bytes.substr(start, end - start);
  if (!line.starts_with(kSourceLine)) return std::nullopt;
  const std::size_t words = line.rfind(kFrequencyWords);
  if (words == std::string_view::npos) return std::nullopt;
  line.remove_prefix(words + kFrequencyWords.size());
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  if (!line.ends_with(kMegahertz)) return std::nullopt;
  line.remove_suffix(kMegahertz.size());
  const std::optional<double> mhz = ParseNumber(line);
  if (!mhz || !std::isfinite(*mhz) || *mhz <= 0.0) return std::nullopt;
  return mhz;
}

void WriteConvertedTable(std::ostream& out, const ImportedPattern& pattern, std::string_view source_name,
                         std::string_view program) {
  const std::string text = ConvertedTableText(pattern, source_name, program);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace importer
