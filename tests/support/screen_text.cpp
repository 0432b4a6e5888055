#include "support/screen_text.h"

namespace test_support {

namespace {
int LastNonBlank(const console::Screen& screen, int row) {
  for (int c = console::kColumns; c >= 1; --c)
    if (screen.At(row, c).code != ' ') return c;
  return 0;
}
}  // namespace

std::string ScreenText(const console::Screen& screen) {
  std::string text;
  for (int r = 1; r <= console::kRows; ++r) {
    text += screen.RowText(r).substr(0, static_cast<std::size_t>(LastNonBlank(screen, r)));
    text += '\n';
  }
  return text;
}

std::string ScreenColours(const console::Screen& screen) {
  std::string colours;
  for (int r = 1; r <= console::kRows; ++r) {
    colours += screen.RowColours(r).substr(0, static_cast<std::size_t>(LastNonBlank(screen, r)));
    colours += '\n';
  }
  return colours;
}

std::string Rows(const std::vector<std::string>& rows) {
  std::string text;
  for (int r = 0; r < console::kRows; ++r) {
    text += r < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(r)] : std::string();
    text += '\n';
  }
  return text;
}

}  // namespace test_support
