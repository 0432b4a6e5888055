#include "import/read_patterns.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

#include "fftable/table_layout.h"
#include "import/delimited_reader.h"
#include "import/import_error.h"
#include "import/line_reader.h"
#include "import/nec2c_reader.h"
#include "import/text_fields.h"

namespace importer {
namespace {

// The lines of the text, a last partial one left out unless the text ends there.
std::vector<std::string_view> Lines(std::string_view text, bool complete) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    // A plain scan: find_first_of looks every byte up in the set with a call of its own.
    std::size_t end = start;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    if (end == text.size()) {
      if (complete) lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
  }
  return lines;
}

// The table loader's own test: line 11 begins with "Azimuth", byte for byte. Its lines end as
// the loader ends them: at CR, LF, CR LF or LF CR, and the file at a byte 26.
bool LineElevenBeginsWithAzimuth(std::string_view text) {
  constexpr std::string_view kWord = fftable::kHeadingWord;
  std::size_t at = 0;
  for (int line = 1; line < fftable::kHeadingLine; ++line) {
    const std::size_t end = text.find_first_of(std::string_view("\r\n\x1a", 3), at);
    if (end == std::string_view::npos || text[end] == '\x1a') return false;
    at = end + 1;
    if (at < text.size() && (text[at] == '\r' || text[at] == '\n') && text[at] != text[end]) ++at;
  }
  return text.substr(at, kWord.size()) == kWord;
}

bool BeginsWithAzimuth(std::string_view line) {
  const std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos || line.size() - start < 7) return false;
  for (std::size_t i = 0; i < 7; ++i) {
    const char c = line[start + i];
    if ((c | 0x20) != "azimuth"[i]) return false;
  }
  return true;
}

}  // namespace

std::string_view FormatName(Format format) {
  switch (format) {
    case Format::kNec2c: return "nec2c";
    case Format::kXnec2cCsv: return "xnec2c-csv";
    case Format::kDelimited: return "delimited";
    case Format::kFarFieldTable: return "table";
  }
  return "delimited";
}

std::optional<Format> FormatFromName(std::string_view name) {
  for (const Format format : {Format::kNec2c, Format::kXnec2cCsv, Format::kDelimited, Format::kFarFieldTable})
    if (FormatName(format) == name) return format;
  return std::nullopt;
}

Format DetectFormat(std::string_view first_bytes) {
  // A far-field table by its own structure, whatever its other lines hold.
  if (LineElevenBeginsWithAzimuth(first_bytes)) return Format::kFarFieldTable;
  if (first_bytes.starts_with("\xEF\xBB\xBF")) first_bytes.remove_prefix(3);
  if (first_bytes.find("NUMERICAL ELECTROMAGNETICS CODE") != std::string_view::npos ||
      first_bytes.find("RADIATION PATTERNS") != std::string_view::npos) {
    return Format::kNec2c;
  }
  const std::vector<std::string_view> lines = Lines(first_bytes, first_bytes.size() < kDetectionBytes);
  if (!lines.empty() && lines.front().starts_with("mhz,phi,theta,gain_total")) return Format::kXnec2cCsv;
  std::vector<std::string_view> content;
  for (const std::string_view line : lines)
    if (!IsPassedOver(line)) content.push_back(line);
  // A line that begins with "Azimuth" and heads no rows of numbers is a table's slice header,
  // even in a damaged table.
  for (std::size_t i = 0; i + 1 < content.size(); ++i)
    if (BeginsWithAzimuth(content[i]) && !LooksLikeNumberRow(content[i + 1])) return Format::kFarFieldTable;
  // Delimited text shows itself by rows of numbers, two in a row.
  for (std::size_t i = 0; i + 1 < content.size(); ++i)
    if (LooksLikeNumberRow(content[i]) && LooksLikeNumberRow(content[i + 1])) return Format::kDelimited;
  // Anything else goes to the table loader, which says what is wrong with it.
  return Format::kFarFieldTable;
}

bool IsNecInputDeck(std::string_view first_bytes) {
  static constexpr std::string_view kCards[] = {"CM", "CE", "GA", "GC", "GE", "GF", "GH", "GM", "GR", "GS", "GW", "GX",
                                                "SC", "SM", "SP", "CP", "EK", "EN", "EX", "FR", "GD", "GN", "KH", "LD",
                                                "NE", "NH", "NT", "NX", "PQ", "PT", "RP", "TL", "WG", "XQ", "PL"};
  static constexpr std::string_view kStructureOrEnd[] = {"GW", "GA", "GH", "SP", "SM", "GF", "GE", "EN"};
  if (first_bytes.starts_with("\xEF\xBB\xBF")) first_bytes.remove_prefix(3);
  int cards = 0;
  bool structure_or_end = false;
  for (const std::string_view line : Lines(first_bytes, first_bytes.size() < kDetectionBytes)) {
    if (IsBlankLine(line)) continue;
    if (line.size() < 2 || (line.size() > 2 && line[2] != ' ' && line[2] != '\t' && line[2] != ',')) return false;
    std::string card(line.substr(0, 2));
    for (char& c : card) c = static_cast<char>(c & ~0x20);  // upper case
    if (std::find(std::begin(kCards), std::end(kCards), card) == std::end(kCards)) return false;
    ++cards;
    structure_or_end = structure_or_end || std::find(std::begin(kStructureOrEnd), std::end(kStructureOrEnd), card) !=
                                               std::end(kStructureOrEnd);
  }
  return cards >= 2 && structure_or_end;
}

void ReadPatterns(std::istream& in, const ImportOptions& options, const PatternSink& sink, std::vector<double> room) {
  // The format is told from the reader's first block, which its lines are then taken from.
  static_assert(kLineBufferBytes == kDetectionBytes);
  LineReader lines(in, options.stop_check);
  const std::string_view head = lines.Head();
  if (head.empty()) throw ImportError(0, "the file is empty");
  const Format format = options.format.value_or(DetectFormat(head));
  DelimitedColumns columns;
  columns.theta = options.theta_column;
  columns.phi = options.phi_column;
  columns.gain = options.gain_column;
  switch (format) {
    case Format::kNec2c: ReadNec2cPatterns(lines, sink, std::move(room)); return;
    case Format::kXnec2cCsv: ReadDelimitedPatterns(lines, Xnec2cCsvColumns(columns), sink); return;
    case Format::kDelimited:
      columns.elevation = options.elevation;
      columns.skip_lines = options.skip_lines;
      ReadDelimitedPatterns(lines, columns, sink);
      return;
    case Format::kFarFieldTable: throw ImportError(0, "this is a far-field table, which the table loader reads");
  }
}

void ReadPatternFile(const std::string& path, const ImportOptions& options, const PatternSink& sink) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw ImportError(0, std::string("cannot open: ") + std::strerror(errno));
  ReadPatterns(file, options, sink);
}

}  // namespace importer
