// The stop check of long work: loading a table, the sweep, reading an export. The work calls it
// often enough that a stop ends it within microseconds (every refill of the read buffer, every
// heading line of a table slice, every step of the sweep), and it throws to end the work at once
// when a stop was asked for: the window's close button, or Ctrl+C on the command line.
#pragma once

#include <functional>

namespace runtime {

using StopCheck = std::function<void()>;

}  // namespace runtime
