// What the program thread runs: the run's data, created once, and the dialogue.
#pragma once

#include "console/console.h"

namespace app {

// Allocates the run's data (the critical error report if memory cannot be had) and runs the
// dialogue until the run ends.
[[noreturn]] void RunProgramBody(console::Console& console);

}  // namespace app
