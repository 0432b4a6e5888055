#include "console/screen.h"

namespace console {

std::string Screen::RowText(int r) const {
  std::string text(kColumns, ' ');
  for (int c = 1; c <= kColumns; ++c) text[static_cast<std::size_t>(c - 1)] = static_cast<char>(At(r, c).code);
  return text;
}

std::string Screen::RowColours(int r) const {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string colours(kColumns, '7');
  for (int c = 1; c <= kColumns; ++c) colours[static_cast<std::size_t>(c - 1)] = kHex[Foreground(At(r, c).attribute)];
  return colours;
}

}  // namespace console
