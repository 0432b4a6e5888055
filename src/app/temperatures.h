// The sky and earth temperatures, entered once at start-up in kelvin and kept for every table
// of the run. A value of exactly 0 is confirmed on a line of its own; a negative value or one
// above 9,999,999 is refused and asked for again.
#pragma once

#include "app/run_state.h"
#include "console/console.h"

namespace app {

inline constexpr float TemperatureLimit = 9999999.0F;  // exactly representable in single precision

// Returns with both temperatures accepted, after one empty line.
void EnterTemperatures(console::Console& console, RunState& state);

// "         Sky Temperature (K):" and the accepted sky temperature, after an earth refusal.
void SkyRecapLine(console::Console& console, const RunState& state);

}  // namespace app
