// Whole screens as text a reader can check by eye: 25 rows, trailing blanks trimmed, and the
// matching colour rows (one hex digit per cell, trimmed after the last non-blank cell).
#pragma once

#include <string>

#include "console/screen.h"

namespace test_support {

std::string ScreenText(const console::Screen& screen);
std::string ScreenColours(const console::Screen& screen);

}  // namespace test_support
