// The table writer behind fftab_gen: lossless patterns, the columns of a data line, and the
// layout and damage of a whole table.
#include "fftable/table_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace fftable {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// The pattern's gain averaged over the sphere (1-degree cells): about 1 when no power is lost.
double AverageGain(const GainFunction& gain) {
  double sum = 0.0;
  for (int theta = 0; theta <= 180; ++theta) {
    const double weight = (theta == 0 || theta == 180) ? 0.5 : 1.0;
    for (int azimuth = 0; azimuth < 360; ++azimuth)
      sum += weight * std::pow(10.0, gain(theta, azimuth) / 10.0) * std::sin(theta * kDegree);
  }
  return sum * kDegree * kDegree / (4.0 * std::numbers::pi);
}

struct Peak {
  double gain;
  int theta;
  int azimuth;
};

Peak FindPeak(const GainFunction& gain) {
  Peak peak{-1e9, 0, 0};
  for (int theta = 180; theta >= 0; --theta)
    for (int azimuth = 0; azimuth <= 360; ++azimuth)
      if (gain(theta, azimuth) > peak.gain) peak = {gain(theta, azimuth), theta, azimuth};
  return peak;
}

TEST(TableWriter, PatternsKeepThePowerAndPointWhereAsked) {
  Pattern isotropic;
  Pattern cap;
  cap.kind = PatternKind::kZenithCap;
  cap.cap_half_angle_deg = 60.0;
  Pattern dipole;
  dipole.kind = PatternKind::kDipole;
  Pattern beam;
  beam.kind = PatternKind::kBeam;
  beam.gain_dbi = 15.0;
  beam.beam_azimuth_deg = 45.0;
  beam.beam_elevation_deg = 30.0;
  struct Case {
    const char* name;
    Pattern pattern;
    double peak_dbi;
    int peak_theta;  // -1: any
    int peak_azimuth;
  };
  const Case cases[] = {
      {"isotropic", isotropic, 0.0, -1, -1},
      {"zenith cap of 60 degrees", cap, 10 * std::log10(2.0 / (1.0 - std::cos(60.5 * kDegree))), 60, -1},
      {"half-wave dipole", dipole, 2.15, 90, -1},
      {"15 dBi beam at azimuth 45, elevation 30", beam, 15.0, 60, 45},
  };
  for (const Case& c : cases) {
    const GainFunction gain = PatternGain(c.pattern);
    EXPECT_NEAR(1.0, AverageGain(gain), 0.005) << c.name;
    const Peak peak = FindPeak(gain);
    EXPECT_NEAR(c.peak_dbi, peak.gain, 0.01) << c.name;
    if (c.peak_theta >= 0) {
      EXPECT_EQ(c.peak_theta, peak.theta) << c.name;
    }
    if (c.peak_azimuth >= 0) {
      EXPECT_EQ(c.peak_azimuth, peak.azimuth) << c.name;
    }
  }
}

TEST(TableWriter, DataLineColumns) {
  const std::string point = DataLine(90, 7, -12.344, DecimalMark::kPoint);
  EXPECT_EQ("  7", point.substr(0, 3));
  EXPECT_EQ("    -12.34", point.substr(25, 10));
  EXPECT_GT(point.size(), 35U);
  EXPECT_EQ(" -12.34", DataLine(90, 7, -12.34, DecimalMark::kPointShort).substr(25));
  const std::string comma30 = DataLine(90, 360, -12.34, DecimalMark::kCommaColumn30);
  EXPECT_EQ("360", comma30.substr(0, 3));
  EXPECT_EQ(32U, comma30.size());
  EXPECT_EQ(',', comma30[29]);
  const std::string comma33 = DataLine(90, 0, 1.5, DecimalMark::kCommaColumn33);
  EXPECT_EQ("      1,50", comma33.substr(25, 10));
}

TEST(TableWriter, LayoutLineEndsAndDamage) {
  const GainFunction flat = [](int, int) { return 0.0; };
  auto lines = [](const std::string& text) { return std::count(text.begin(), text.end(), '\n'); };
  auto with = [](Damage damage, int line, int trailing) {
    WriterOptions options;
    options.damage = damage;
    options.damage_line = line;
    options.trailing_lines = trailing;
    return options;
  };
  const std::string whole = TableText(flat, {});
  EXPECT_EQ(65'893, lines(whole));
  EXPECT_EQ("\r\n", whole.substr(whole.size() - 2));
  EXPECT_EQ(65'898, lines(TableText(flat, with(Damage::kNone, 0, 5))));
  EXPECT_EQ(65'892, lines(TableText(flat, with(Damage::kDropLine, 100, 0))));
  EXPECT_EQ(13, lines(TableText(flat, with(Damage::kTruncate, 13, 0))));
  const std::string eof = TableText(flat, with(Damage::kEndOfFileByte, 12, 0));
  EXPECT_EQ(11, std::count(eof.begin(), eof.begin() + static_cast<long>(eof.find('\x1a')), '\n'));

  WriterOptions lf_cr;
  lf_cr.line_end = LineEnd::kLfCr;
  lf_cr.last_line_end = false;
  const std::string text = TableText(flat, lf_cr);
  EXPECT_EQ(65'892, lines(text));
  EXPECT_EQ("360", text.substr(text.rfind("\n\r") + 2, 3));
  EXPECT_EQ("Azimuth", text.substr(text.find("\n\r", text.find("Theta = 180")) + 2, 7));
}

}  // namespace
}  // namespace fftable
