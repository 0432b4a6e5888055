#include "fftable/table_format.h"

#include <cstring>

#include "console/number_format.h"

namespace fftable {

std::string_view TotDbField(std::string_view line) {
  constexpr std::size_t kFirst = 25;  // column 26
  constexpr std::size_t kWidth = 10;  // to column 35
  if (line.size() <= kFirst) return {};
  return line.substr(kFirst, kWidth);
}

int CommaPosition(std::string_view field) {
  const std::size_t comma = field.find(',');
  return comma == std::string_view::npos ? 0 : static_cast<int>(comma) + 1;
}

std::string_view DecimalPointField(std::string_view field, int comma_position, std::array<char, 16>& storage) {
  if (comma_position != 5 && comma_position != 8) return field;
  // The field's last two characters are taken as the decimals, wherever they stand: with the
  // comma in column 30 the line must end at column 32 for this to give the written value.
  const std::size_t before = static_cast<std::size_t>(comma_position) - 1;
  std::memcpy(storage.data(), field.data(), before);
  storage[before] = '.';
  std::memcpy(storage.data() + before + 1, field.data() + field.size() - 2, 2);
  return {storage.data(), before + 3};
}

float AzimuthField(std::string_view line) {
  return static_cast<float>(console::TextToNumber(line.substr(0, 3)));
}

}  // namespace fftable
