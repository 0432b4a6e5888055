#include "import/nec2c_rows.h"

#include <cstdint>
#include <cstring>
#include <optional>

#include "import/number_field.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace importer {

const char* const kNec2cColumnNames[12] = {"THETA",
                                           "PHI",
                                           "first gain",
                                           "second gain",
                                           "TOTAL",
                                           "AXIAL RATIO",
                                           "TILT",
                                           "SENSE",
                                           "E(THETA) MAGNITUDE",
                                           "E(THETA) PHASE",
                                           "E(PHI) MAGNITUDE",
                                           "E(PHI) PHASE"};

namespace {

// A row begins with a number (THETA); a line that begins with a word ends the block.
bool IsNoRow(std::string_view first_field) {
  return !first_field.empty() && ((first_field[0] | 0x20) >= 'a' && (first_field[0] | 0x20) <= 'z') &&
         !ParseNumber(first_field);
}

// nec2c's layout: " %7.2f %9.2f %9.2f %8.2f %8.2f %11.4f %9.2f %-6s  %11.4E %9.2f %11.4E %9.2f"
// as it comes out, 119 characters. The columns below are from 0.
constexpr std::size_t kRowLength = 119;
constexpr std::size_t kMaskBytes = 128;

// A set of the row's columns, two 64-bit words.
struct Columns {
  std::uint64_t low = 0;   // columns 0..63
  std::uint64_t high = 0;  // columns 64..127
};

constexpr Columns ColumnsOf(std::initializer_list<int> columns) {
  Columns set;
  for (const int c : columns) (c < 64 ? set.low : set.high) |= std::uint64_t{1} << (c % 64);
  return set;
}

constexpr Columns ColumnRange(int first, int end) {
  Columns set;
  for (int c = first; c < end; ++c) (c < 64 ? set.low : set.high) |= std::uint64_t{1} << (c % 64);
  return set;
}

// The last column of each field but SENSE.
constexpr Columns kFieldEnds = ColumnsOf({7, 17, 27, 36, 45, 57, 67, 86, 96, 108, 118});
// SENSE is written from column 69, at most six letters, or left blank; column 76 is always blank.
constexpr Columns kSense = ColumnRange(69, 76);
constexpr int kBlankAfterSense = 76;
constexpr std::size_t kThetaEnd = 7, kPhiEnd = 17, kTotalEnd = 45;

// The row's columns by the kind of character in them.
struct RowMasks {
  Columns written;  // not a blank
  Columns numeric;  // digits, point, signs, E, e: what a number is written with
  Columns upper;    // A to Z
};

bool IsNumericChar(char c) {
  return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'E' || c == 'e';
}

void MasksPortable(const char* row, RowMasks& masks) {
  masks = {};
  for (std::size_t i = 0; i < kRowLength; ++i) {
    const char c = row[i];
    const std::uint64_t bit = std::uint64_t{1} << (i % 64);
    const bool low = i < 64;
    if (c != ' ') (low ? masks.written.low : masks.written.high) |= bit;
    if (IsNumericChar(c)) (low ? masks.numeric.low : masks.numeric.high) |= bit;
    if (c >= 'A' && c <= 'Z') (low ? masks.upper.low : masks.upper.high) |= bit;
  }
}

#if defined(__SSE2__)
void MasksVector(const char* row, RowMasks& masks) {
  alignas(16) char padded[kMaskBytes];
  std::memcpy(padded, row, kRowLength);
  std::memset(padded + kRowLength, ' ', kMaskBytes - kRowLength);
  const __m128i blank = _mm_set1_epi8(' ');
  const __m128i below_zero = _mm_set1_epi8('0' - 1), above_nine = _mm_set1_epi8('9' + 1);
  const __m128i below_a = _mm_set1_epi8('A' - 1), above_z = _mm_set1_epi8('Z' + 1);
  const __m128i point = _mm_set1_epi8('.'), minus = _mm_set1_epi8('-'), plus = _mm_set1_epi8('+');
  const __m128i e_upper = _mm_set1_epi8('E'), e_lower = _mm_set1_epi8('e');
  std::uint64_t written[2] = {0, 0}, numeric[2] = {0, 0}, upper[2] = {0, 0};
  for (std::size_t chunk = 0; chunk < kMaskBytes / 16; ++chunk) {
    // Bytes from 0x80 compare as negative, and so fall in none of the ranges.
    const __m128i c = _mm_load_si128(reinterpret_cast<const __m128i*>(padded + 16 * chunk));
    const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(c, below_zero), _mm_cmplt_epi8(c, above_nine));
    const __m128i signs = _mm_or_si128(_mm_cmpeq_epi8(c, minus), _mm_cmpeq_epi8(c, plus));
    const __m128i marks =
        _mm_or_si128(_mm_cmpeq_epi8(c, point), _mm_or_si128(_mm_cmpeq_epi8(c, e_upper), _mm_cmpeq_epi8(c, e_lower)));
    const __m128i number = _mm_or_si128(digit, _mm_or_si128(signs, marks));
    const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(c, below_a), _mm_cmplt_epi8(c, above_z));
    const unsigned shift = static_cast<unsigned>(16 * (chunk % 4));
    const std::size_t word = chunk / 4;
    written[word] |= static_cast<std::uint64_t>(~_mm_movemask_epi8(_mm_cmpeq_epi8(c, blank)) & 0xFFFF) << shift;
    numeric[word] |= static_cast<std::uint64_t>(_mm_movemask_epi8(number)) << shift;
    upper[word] |= static_cast<std::uint64_t>(_mm_movemask_epi8(letter)) << shift;
  }
  masks.written = {written[0], written[1]};
  masks.numeric = {numeric[0], numeric[1]};
  masks.upper = {upper[0], upper[1]};
}
#endif

// The masks show nec2c's layout: every field ends in its column, SENSE stands apart in its
// columns as one word or not at all, and every other written character belongs to a number.
// Then the row splits at blanks into exactly these fields, and each passes the general
// reading's look at it.
bool FitsLayout(const RowMasks& m) {
  const Columns& w = m.written;
  // A field ends where a written column is followed by a blank one.
  const Columns ends = {w.low & ~((w.low >> 1) | (w.high << 63)), w.high & ~(w.high >> 1)};
  const std::uint64_t sense_ends = ends.high & kSense.high;
  const std::uint64_t stray =
      (w.low & ~m.numeric.low) | (w.high & ~kSense.high & ~m.numeric.high) | (w.high & kSense.high & ~m.upper.high);
  return stray == 0 && (ends.low == kFieldEnds.low) && ((ends.high & ~kSense.high) == kFieldEnds.high) &&
         (sense_ends & (sense_ends - 1)) == 0 && ((w.high >> (kBlankAfterSense - 64)) & 1U) == 0;
}

// "[-]d.dd" ending at `last`, as the general reading converts it: integer hundredths over 100,
// the sign applied after. False for any other form.
bool HundredthsField(const char* row, std::size_t last, double& value) {
  if (row[last - 2] != '.') return false;
  std::size_t start = last - 2;
  while (start > 0 && row[start - 1] >= '0' && row[start - 1] <= '9') --start;
  if (start == last - 2) return false;  // no digit before the point
  bool negative = false;
  if (start > 0 && row[start - 1] == '-') {
    negative = true;
    --start;
  }
  if (start > 0 && row[start - 1] != ' ') return false;
  std::int64_t hundredths = 0;
  for (std::size_t i = negative ? start + 1 : start; i < last - 2; ++i) hundredths = hundredths * 10 + (row[i] - '0');
  const char d1 = row[last - 1], d2 = row[last];
  if (d1 < '0' || d1 > '9' || d2 < '0' || d2 > '9') return false;
  hundredths = hundredths * 100 + (d1 - '0') * 10 + (d2 - '0');
  const double magnitude = static_cast<double>(hundredths) / 100.0;
  value = negative ? -magnitude : magnitude;
  return true;
}

bool ConvertFields(const char* row, PatternRow& out) {
  PatternRow row_values;
  if (!HundredthsField(row, kThetaEnd, row_values.theta) || !HundredthsField(row, kPhiEnd, row_values.phi) ||
      !HundredthsField(row, kTotalEnd, row_values.total))
    return false;
  out = row_values;
  return true;
}

}  // namespace

RowVerdict ReadNec2cRowGeneral(std::string_view line, RowFields& fields) {
  RowVerdict verdict;
  const std::size_t count = SplitRow(line, fields);
  if (count >= 1 && !fields.LooksNumeric(0) && IsNoRow(fields.text[0])) {
    verdict.kind = RowVerdict::kNoRow;
    return verdict;
  }
  if (count != 11 && count != 12) {
    verdict.kind = RowVerdict::kColumnCount;
    verdict.count = count;
    return verdict;
  }
  const auto not_a_number = [&](std::size_t column, std::string_view field) {
    verdict.kind = RowVerdict::kNotANumber;
    verdict.column = column;
    verdict.field = field;
    return verdict;
  };
  double values[3] = {0.0, 0.0, 0.0};
  const std::size_t read[3] = {0, 1, 4};  // THETA, PHI, TOTAL
  for (std::size_t i = 0; i < 3; ++i) {
    const std::optional<double> value = ParseNumber(fields.text[read[i]]);
    if (!value) return not_a_number(read[i], fields.text[read[i]]);
    values[i] = *value;
  }
  // The other columns are only looked at. A blank SENSE leaves 11 fields; the fields from
  // the 8th on are then the columns from the 9th.
  const std::uint32_t looked_at = count == 12 ? 0b1111'0110'1100U : 0b0111'1110'1100U;
  if ((fields.numeric & looked_at) != looked_at) {
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t column = (count == 11 && i >= 7) ? i + 1 : i;
      if (((looked_at >> i) & 1U) != 0 && !fields.LooksNumeric(i)) return not_a_number(column, fields.text[i]);
    }
  }
  if (count == 12) {
    for (const char c : fields.text[7]) {
      if (c < 'A' || c > 'Z') {
        verdict.kind = RowVerdict::kSenseNotWord;
        verdict.column = 7;
        verdict.field = fields.text[7];
        return verdict;
      }
    }
  }
  verdict.row = {values[0], values[1], values[2]};
  return verdict;
}

bool ReadNec2cRowByLayoutPortable(std::string_view line, PatternRow& row) {
  if (line.size() != kRowLength) return false;
  RowMasks masks;
  MasksPortable(line.data(), masks);
  return FitsLayout(masks) && ConvertFields(line.data(), row);
}

bool ReadNec2cRowByLayout(std::string_view line, PatternRow& row) {
#if defined(__SSE2__)
  if (line.size() != kRowLength) return false;
  RowMasks masks;
  MasksVector(line.data(), masks);
  return FitsLayout(masks) && ConvertFields(line.data(), row);
#else
  return ReadNec2cRowByLayoutPortable(line, row);
#endif
}

}  // namespace importer
