// Whole screens as text a reader can check by eye: 25 rows, trailing blanks trimmed, and the
// matching colour rows (one hex digit per cell, trimmed after the last non-blank cell).
#pragma once

#include <string>
#include <vector>

#include "console/screen.h"

namespace test_support {

std::string ScreenText(const console::Screen& screen);
std::string ScreenColours(const console::Screen& screen);
// Joins rows into the 25-row form ScreenText gives, padding with empty rows.
std::string Rows(const std::vector<std::string>& rows);

}  // namespace test_support
