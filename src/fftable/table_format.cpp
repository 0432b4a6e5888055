#include "fftable/table_format.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "runtime/exact_powers_of_ten.h"
#include "runtime/number_format.h"

namespace fftable {
namespace {

// The common shape of a gain field: blanks, a sign, digits, a point and digits, then the end
// of the field or a character that ends the number. The value is the digits as an integer
// (exact in the 64-bit mantissa) divided by an exact power of ten, and one division is
// correctly rounded, as the text-to-number rule asks. Straight runs instead of a character
// state machine keep the branches predictable. False when the field needs the full rule
// (blanks inside the number, an exponent, a based form, more than 19 digits).
bool ReadPlainDecimal(std::string_view field, long double& value) {
  const char* p = field.data();
  const char* const end = p + field.size();
  auto is_digit = [](char c) { return static_cast<unsigned char>(c - '0') < 10; };
  while (p < end && *p == ' ') ++p;
  bool negative = false;
  if (p < end && (*p == '-' || *p == '+')) {
    negative = *p == '-';
    ++p;
  }
  std::uint64_t digits = 0;
  const char* const integer_start = p;
  while (p < end && is_digit(*p)) digits = digits * 10 + static_cast<std::uint64_t>(*p++ - '0');
  int count = static_cast<int>(p - integer_start);
  int fraction = 0;
  if (p < end && *p == '.') {
    const char* const fraction_start = ++p;
    while (p < end && is_digit(*p)) digits = digits * 10 + static_cast<std::uint64_t>(*p++ - '0');
    fraction = static_cast<int>(p - fraction_start);
    count += fraction;
  }
  if (count > 19) return false;  // leading zeros included: the digits must fit the integer
  if (p < end) {
    // Reading stops here unless the rule would go on: blanks are skipped even between digits,
    // and an exponent letter or a based form needs the full rule.
    const char c = *p;
    if (c == ' ' || c == '\t' || c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == '&') return false;
  }
  if (digits == 0) {
    value = 0;
    return true;
  }
  const long double magnitude =
      static_cast<long double>(digits) / runtime::kExactPowersOfTen[static_cast<std::size_t>(fraction)];
  value = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace

std::string_view TotDbField(std::string_view line) {
  constexpr std::size_t kFirst = ColumnIndex(kGainFirstColumn);
  if (line.size() <= kFirst) return {};
  return line.substr(kFirst, kGainWidth);
}

int CommaPosition(std::string_view field) {
  if constexpr (std::endian::native == std::endian::little) {
    static_assert(kGainWidth == 10);
    if (field.size() == kGainWidth) {
      // The full-width field, every line of most tables: eight bytes at once for a comma
      // (the lowest marked byte of the zero-byte test is exact), then the last two.
      std::uint64_t head = 0;
      std::memcpy(&head, field.data(), 8);
      const std::uint64_t x = head ^ 0x2C2C2C2C2C2C2C2CULL;
      const std::uint64_t marks = (x - 0x0101010101010101ULL) & ~x & 0x8080808080808080ULL;
      if (marks != 0) return std::countr_zero(marks) / 8 + 1;
      if (field[8] == ',') return 9;
      return field[9] == ',' ? 10 : 0;
    }
  }
  // At most ten bytes: a plain loop beats a call to memchr here.
  int position = 0;
  for (std::size_t i = field.size(); i-- > 0;)
    if (field[i] == ',') position = static_cast<int>(i) + 1;
  return position;
}

std::string_view DecimalPointField(std::string_view field, int comma_position, std::array<char, 16>& storage) {
  if (!IsDecimalCommaPosition(comma_position)) return field;
  // The field's last two characters are taken as the decimals, wherever they stand: with the
  // comma in column 30 the line must end at column 32 for this to give the written value.
  const std::size_t before = static_cast<std::size_t>(comma_position) - 1;
  std::memcpy(storage.data(), field.data(), before);
  storage[before] = '.';
  std::memcpy(storage.data() + before + 1, field.data() + field.size() - 2, 2);
  return {storage.data(), before + 3};
}

double ReadTotDb(std::string_view field) {
  long double value = 0;
  if (ReadPlainDecimal(field, value)) return static_cast<double>(value);
  return static_cast<double>(runtime::TextToNumber(field));
}

bool HoldsNumber(std::string_view field) {
  std::size_t i = 0;
  const auto skip_blanks = [&] {
    while (i < field.size() && (field[i] == ' ' || field[i] == '\t')) ++i;
  };
  const auto is_digit = [&] { return i < field.size() && field[i] >= '0' && field[i] <= '9'; };
  skip_blanks();
  if (i < field.size() && field[i] == '&') return true;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
    ++i;
    skip_blanks();
  }
  if (is_digit()) return true;
  if (i < field.size() && field[i] == '.') {
    ++i;
    skip_blanks();
    return is_digit();
  }
  return false;
}

float AzimuthField(std::string_view line) {
  return static_cast<float>(runtime::TextToNumber(line.substr(0, kAzimuthWidth)));
}

}  // namespace fftable
