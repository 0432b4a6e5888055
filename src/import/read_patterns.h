// The one entry to the readers: detects the format of an export from its first bytes (unless
// the caller names it), reads it and hands each pattern on, one per frequency.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/imported_pattern.h"
#include "import/pattern_sink.h"
#include "runtime/stop_check.h"

namespace importer {

struct ImportOptions {
  std::optional<Format> format;  // detected from the content when empty
  // A heading or a 1-based column number; for delimited text and xnec2c's CSV.
  std::optional<std::string> theta_column;
  std::optional<std::string> phi_column;
  std::optional<std::string> gain_column;
  bool elevation = false;  // delimited text: the theta column holds the elevation (90 - theta)
  int skip_lines = 0;      // delimited text: lines of preamble to pass over
  // Runs as the reading goes on (every 64 KiB) and may throw to end it: a stop request.
  runtime::StopCheck stop_check;
};

// How many bytes DetectFormat wants to see.
constexpr std::size_t kDetectionBytes = 64 * 1024;

// From the content, never the file name: a far-field table first, by the structure its loader
// checks (line 11 begins with "Azimuth"), whatever its other lines hold; then NEC output by its
// banner or a RADIATION PATTERNS title, xnec2c's CSV by its header row, delimited text by two
// rows of numbers in a row. A line beginning with "Azimuth" that heads no rows of numbers
// makes a far-field table, and so does anything else: the table loader then says what is
// wrong with it.
Format DetectFormat(std::string_view first_bytes);

// The bytes are a NEC input deck, not its output: every line that is not blank is a card (CM,
// CE, GW, GE, EX, FR, RP, EN and the others: two letters, then a blank, a comma or the line's
// end), a structure card or EN among them.
bool IsNecInputDeck(std::string_view first_bytes);

// Reads every pattern of the export; throws ImportError when the export is refused (patterns
// already handed on stay handed on). A far-field table is refused here: it goes to the
// table loader. `room` is memory that a reader may use for the points of the first pattern
// (its contents are lost), such as the gains of a table no longer needed; a reader may also
// take what the sink leaves in a pattern's tot_db for the next pattern.
void ReadPatterns(std::istream& in, const ImportOptions& options, const PatternSink& sink,
                  std::vector<double> room = {});

// The same for a file; a file that cannot be opened is an ImportError at line 0.
void ReadPatternFile(const std::string& path, const ImportOptions& options, const PatternSink& sink);

}  // namespace importer
