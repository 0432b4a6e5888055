// The noise-temperature sweep: the average gain of the pattern, and for each rotation Alpha of
// the noise sphere (0 to 90 degrees in steps of 5) the sky and earth parts of the pattern
// integral, the pattern temperature, the total antenna temperature and G/Ta.
#pragma once

#include <array>
#include <cstdint>
#include <source_location>

#include "fftable/ff_table.h"

namespace gta {

constexpr int kAlphaFirst = 0;
constexpr int kAlphaLast = 90;
constexpr int kAlphaStep = 5;
constexpr double kLossTemperature = 290.0;  // physical temperature of the losses, K

struct Sweep {
  std::int16_t Alpha = 0;
  double AG = 0.0;
  double AG_dB = 0.0;
  double T_loss = 0.0;
  std::array<double, 92> SkyIntegral{};
  std::array<double, 92> EarthIntegral{};
  std::array<double, 92> T_pattern{};
  std::array<double, 92> T_total{};
  std::array<double, 92> G_Ta{};
  std::array<double, 362> AzimuthPartialSum{};
};

// The inputs of one sweep: the loaded table and the two entered temperatures.
struct SweepInputs {
  const fftable::FFTable& table;
  float T_sky;
  float T_earth;
};

}  // namespace gta
