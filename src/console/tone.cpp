#include "console/tone.h"

#include <cmath>

namespace console {

namespace {

// A triangle of period 1 that starts at 0 going up: 0 -> +1 at a quarter, -1 at three
// quarters, back to 0 at the end.
double Triangle(double phase) {
  const double p = phase - std::floor(phase);
  if (p < 0.25) return 4.0 * p;
  if (p < 0.75) return 2.0 - 4.0 * p;
  return 4.0 * p - 4.0;
}

}  // namespace

std::vector<std::int16_t> MakeBeepTone() {
  constexpr int kFrames = static_cast<int>(kToneSampleRate * kToneSeconds + 0.5);  // 8,820
  std::vector<std::int16_t> mono(kFrames);
  for (int i = 0; i < kFrames; ++i) {
    const double value = Triangle(kToneFrequencyHz * i / kToneSampleRate) * 32767.0;
    mono[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(std::lround(value));
  }

  // Cut back to the last place where the wave crosses zero going up: keep the frames before
  // it, so the tone ends on the last negative sample of a whole period.
  std::size_t length = mono.size();
  for (std::size_t i = mono.size() - 1; i > 0; --i) {
    if (mono[i - 1] < 0 && mono[i] >= 0) {
      length = i;
      break;
    }
  }

  std::vector<std::int16_t> stereo;
  stereo.reserve(length * kToneChannels);
  for (std::size_t i = 0; i < length; ++i) {
    stereo.push_back(mono[i]);
    stereo.push_back(mono[i]);
  }
  return stereo;
}

}  // namespace console
