// The warning tone as samples: a 783.99 Hz triangle wave at full volume, 0.2 s long, 44,100
// samples per second, 16-bit stereo, cut back to its last upward zero crossing so it ends
// without a click.
//
// Made once as plain data; the window's sound output only queues it.
#pragma once

#include <cstdint>
#include <vector>

namespace console {

constexpr int kToneSampleRate = 44100;
constexpr int kToneChannels = 2;
constexpr double kToneFrequencyHz = 783.99;
constexpr double kToneSeconds = 0.2;

// Interleaved left/right samples (both channels alike), starting at zero on an upward slope.
std::vector<std::int16_t> MakeBeepTone();

}  // namespace console
