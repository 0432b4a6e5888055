// The placement rules of the console as pure functions on a Screen: where each character lands,
// when a line wraps, when the print area scrolls. The Console wraps them with locking and the
// close checks; the line input replays them on a copy to redraw out of sight.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/screen.h"

namespace console {

// Cursor to column 1 of the next row; scrolls rows 1-24 when it leaves the print area.
void NewLineOn(Screen& screen, std::uint8_t attribute);

// Prints the text at the cursor. Code 7 must not be in the text (the console handles the bell).
void PrintTextOn(Screen& screen, std::string_view text, bool end_line, std::uint8_t attribute);

// Starts a new line if the item would run past column 80.
void FitItemOn(Screen& screen, std::string_view text, std::uint8_t attribute);

// Fills all 25 rows with blanks in the attribute; cursor to row 1, column 1.
void ClearScreenOn(Screen& screen, std::uint8_t attribute);

}  // namespace console
