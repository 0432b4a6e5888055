// Reads the text screen back from the window's pixels, cell by cell, with the font and palette
// the window draws with. Used by the real-window tests to check what the user actually sees,
// and to compare a whole screen read from the window with the screen a headless run expects.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "console/font.h"
#include "console/raster.h"
#include "console/screen.h"

namespace window_test {

struct DecodedWindow {
  // The codes and colours read back. A blank cell shows no foreground pixel, so its colour is
  // taken from its row's nearest text to the left (else to the right, else 7), which is how
  // the program's texts carry their blanks.
  console::Screen screen;
  // Cells that match no glyph in any palette colours ("row 3 column 7").
  std::vector<std::string> undecoded;
  // Whether a cursor line was seen; screen.row and screen.column then say where.
  bool cursor_seen = false;
  // The cells whose glyph shows foreground pixels (false: blank, colour inferred; the cursor
  // line alone does not count).
  std::vector<bool> has_foreground = std::vector<bool>(console::kRows * console::kColumns, false);
};

// pixels: 640 x 400, row by row, 0x00RRGGBB.
DecodedWindow DecodeWindow(std::span<const std::uint32_t> pixels, const console::Font& font);

// The differences between the window and an expected screen, one line each ("row 2 column 5:
// expected 'A' colour 14, window shows 'B' colour 7"); empty when they look the same. Cells
// compare by what they show: codes with the same glyph are equal, and a blank cell's colour
// is not compared. The cursor is not compared.
std::vector<std::string> CompareWithScreen(const DecodedWindow& window, const console::Screen& expected,
                                           const console::Font& font);

}  // namespace window_test
