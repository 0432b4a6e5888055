#include "console/screen_ops.h"

#include <algorithm>

namespace console {

void NewLineOn(Screen& screen, std::uint8_t attribute) {
  // The cursor is at column 1 now, so no wrap is pending any more.
  screen.wrap_pending = false;
  screen.column = 1;
  screen.row += 1;
  if (screen.row > kPrintAreaRows) {
    // Rows 2-24 move up, row 24 is blanked; row 25 lies outside the print area.
    std::copy(screen.cells.begin() + kColumns, screen.cells.begin() + kPrintAreaRows * kColumns, screen.cells.begin());
    std::fill(screen.cells.begin() + (kPrintAreaRows - 1) * kColumns, screen.cells.begin() + kPrintAreaRows * kColumns,
              Cell{' ', attribute});
    screen.row = kPrintAreaRows;
  }
}

void PrintTextOn(Screen& screen, std::string_view text, bool end_line, std::uint8_t attribute) {
  if (screen.wrap_pending) {
    if (!text.empty()) {
      screen.wrap_pending = false;
      NewLineOn(screen, attribute);
    } else if (end_line) {
      screen.wrap_pending = false;  // the one line end is made below
    } else {
      return;
    }
  }
  bool last_wrapped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    screen.At(screen.row, screen.column) = Cell{static_cast<std::uint8_t>(text[i]), attribute};
    screen.column += 1;
    last_wrapped = false;
    if (screen.column > kColumns) {
      if (i + 1 < text.size() || end_line) {
        NewLineOn(screen, attribute);
        last_wrapped = true;
      } else {
        screen.column = kColumns;
        screen.wrap_pending = true;
      }
    }
  }
  if (end_line && !last_wrapped) NewLineOn(screen, attribute);
}

void FitItemOn(Screen& screen, std::string_view text, std::uint8_t attribute) {
  if (screen.wrap_pending || screen.column == 1) return;
  if (screen.column + static_cast<int>(text.size()) - 1 > kColumns) NewLineOn(screen, attribute);
}

void ClearScreenOn(Screen& screen, std::uint8_t attribute) {
  std::fill(screen.cells.begin(), screen.cells.end(), Cell{' ', attribute});
  screen.row = 1;
  screen.column = 1;
  screen.wrap_pending = false;
}

}  // namespace console
