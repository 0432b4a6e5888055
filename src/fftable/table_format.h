// What the loader reads from the lines of a far-field table, as pure functions of a line. Where
// the fields stand is table_layout.h's: the azimuth in columns 1-3 (read only on the first two
// data lines and the last one) and the total gain in dBi in columns 26-35, the Tot_dB field.
// Producers that write a decimal comma put it in column 30 or 33; those two positions are
// turned into a point, any other comma ends the number.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "fftable/table_layout.h"

namespace fftable {

// Columns 26 to 35, fewer if the line is shorter; empty below 26 characters.
std::string_view TotDbField(std::string_view line);

// Position (from 1) of the first comma in the field; 0 when there is none.
int CommaPosition(std::string_view field);

// The field as it is read as a number: a comma at field position 5 or 8 (columns 30 and 33,
// IsDecimalCommaPosition) becomes a point by keeping the characters before it and the field's
// last two characters. `comma_position` is the one CommaPosition found. The result lives in
// `storage` or in the field itself.
std::string_view DecimalPointField(std::string_view field, int comma_position, std::array<char, 16>& storage);

// The field read as a number by the text-to-number rule (runtime::TextToNumber), rounded to
// double. Plain decimals, the fields of nearly every table, take a shortcut with the same
// correctly rounded result.
double ReadTotDb(std::string_view field);

// The gain of `hundredths` / 100 dB as the text-to-number rule reads a field that writes it
// (the digits over an exact power of ten, rounded once in the extended type and then to double).
// For every |hundredths| up to kMaxExactHundredths, dividing in double gives the same bits:
// the tests check each value.
inline constexpr long kMaxExactHundredths = 10'000'000;
inline double GainOfHundredths(long hundredths) { return static_cast<double>(hundredths) / 100.0; }

// The shortcut for the gain field of nearly every table: the full ten columns, blanks, an
// optional sign, digits ending in column 32, the decimal mark in column 33 (a point, or the
// comma that is read as one) and two digits. Gives the value in whole hundredths and whether
// the mark was a comma; false for any other field (or one beyond kMaxExactHundredths), which
// then takes ReadTotDb. Where it
// answers, GainOfHundredths (power_cache.h) of its hundredths is the very double that
// DecimalPointField and ReadTotDb make of the field, and the field holds a number.
inline bool ReadFixedGain(std::string_view line, long& hundredths, bool& comma) {
  constexpr std::size_t kFirst = ColumnIndex(kGainFirstColumn);
  // The field's last characters: the mark (column 33) and the two decimals.
  constexpr std::size_t kMark = ColumnIndex(GainFieldPosition(kCommaColumn));
  static_assert(kMark + 3 == kGainWidth);
  if (line.size() < kFirst + kGainWidth) return false;
  const char* const f = line.data() + kFirst;
  const auto digit = [](char c) { return static_cast<unsigned>(c - '0'); };
  const unsigned d8 = digit(f[kMark + 1]);
  const unsigned d9 = digit(f[kMark + 2]);
  const unsigned d6 = digit(f[kMark - 1]);
  if ((f[kMark] != '.' && f[kMark] != ',') || d8 > 9 || d9 > 9 || d6 > 9) return false;
  // Columns 26-31, right to left: more digits, then a sign, then blanks to the start.
  long value = d6;
  long scale = 10;
  int i = static_cast<int>(kMark) - 2;
  for (; i >= 0 && digit(f[i]) <= 9; --i) {
    value += scale * digit(f[i]);
    scale *= 10;
  }
  bool negative = false;
  if (i >= 0 && (f[i] == '-' || f[i] == '+')) {
    negative = f[i] == '-';
    --i;
  }
  if constexpr (std::endian::native == std::endian::little) {
    // Blanks in the field's first i + 1 bytes (fewer than eight): one test of its first eight.
    static_assert(kMark - 1 < sizeof(std::uint64_t));
    std::uint64_t head = 0;
    std::memcpy(&head, f, sizeof head);
    const std::uint64_t blanks = (std::uint64_t{1} << (8 * (i + 1))) - 1;
    if (((head ^ 0x2020202020202020ULL) & blanks) != 0) return false;
  } else {
    for (; i >= 0; --i)
      if (f[i] != ' ') return false;
  }
  value = value * 100 + d8 * 10 + d9;
  if (value > kMaxExactHundredths) return false;
  hundredths = negative ? -value : value;
  comma = f[kMark] == ',';
  return true;
}

// The ten columns of the gain field as they stand, for comparing two lines' fields bytewise.
// The line must reach column 35.
struct GainColumns {
  std::uint64_t head = 0;  // columns 26-33
  std::uint16_t tail = 0;  // columns 34-35
  friend bool operator==(const GainColumns&, const GainColumns&) = default;
};
inline GainColumns GainColumnsOf(std::string_view line) {
  static_assert(kGainWidth == sizeof(std::uint64_t) + sizeof(std::uint16_t));
  GainColumns columns;
  const char* const f = line.data() + ColumnIndex(kGainFirstColumn);
  std::memcpy(&columns.head, f, sizeof columns.head);
  std::memcpy(&columns.tail, f + sizeof columns.head, sizeof columns.tail);
  return columns;
}

// The field holds a number for the text-to-number rule: after blanks, a digit, a point or sign
// that leads to one, or a based form ("&H1F"). A field that holds none reads as 0.
bool HoldsNumber(std::string_view field);

// The first `count` bytes of the line are exactly `word` (byte for byte, case counts).
constexpr bool BeginsWith(std::string_view line, std::string_view word) { return line.substr(0, word.size()) == word; }

// The azimuth field (columns 1-3) read as a number and rounded to single precision.
float AzimuthField(std::string_view line);

}  // namespace fftable
