// Writes an imported pattern as the 65,893-line far-field table that the window program
// loads, laid out as fftable/table_layout.h says: 9 preamble lines, then 181 slices from theta
// 180 up to 0, each of 3 header lines and 361 data lines for azimuth 0 to 360, the total gain
// in columns 26-35.
//
// The preamble says where the table came from: the source file and format, the frequency, the
// source grid, the average gain before and after resampling, and the pattern's warnings (the
// half-space one among them). The gains are written with the two decimals that
// ImportedPattern::tot_db already holds, so loading the table gives those values exactly.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "import/imported_pattern.h"

namespace importer {

// The table's text, line ends LF. `program` names the converter in the first line.
std::string ConvertedTableText(const ImportedPattern& pattern, std::string_view source_name,
                               std::string_view program = "skynoise9-cli");

void WriteConvertedTable(std::ostream& out, const ImportedPattern& pattern, std::string_view source_name,
                         std::string_view program = "skynoise9-cli");

// The frequency a converted table states, read back from the one line that states it, the
// preamble's second: " Source format: ...; frequency: 144 MHz". Nothing for any other table,
// and for "frequency: not given".
std::optional<double> ConvertedTableFrequency(std::string_view first_bytes);

}  // namespace importer
