// How to read an input that is not a far-field table: its format (otherwise told from the
// content), the columns of delimited text and xnec2c's CSV, elevation instead of theta, a
// preamble to pass over, and the one frequency wanted from a file that holds several. The
// commands gta, compare and convert share them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "import/import_error.h"
#include "import/read_patterns.h"

namespace CLI {
class App;
}

namespace cli {

struct InputOptions {
  importer::ImportOptions import;
  std::optional<double> frequency_mhz;
};

// --input-format, --frequency, --theta-column, --phi-column, --gain-column, --elevation,
// --skip-lines.
void AddInputOptions(CLI::App& command, InputOptions& options);

// A frequency as a file gives it matches the one asked for within a millionth.
bool SameFrequency(double found_mhz, double wanted_mhz);
// "14.2": the shortest text that reads back to the same number.
std::string FrequencyText(double mhz);
// "14, 14.2 and 14.4 MHz"; past a dozen, "... and 30 more MHz".
std::string FrequencyList(const std::vector<double>& frequencies);
// "line 133, 14.2 MHz": where a pattern begins in its file.
std::string PatternPlace(const importer::ImportedPattern& pattern);
// "line 2801, 14.4 MHz: reason": why a reader refused an export, or one of its patterns.
std::string ImportFailureText(const importer::ImportError& error);
// What to do with a NEC input deck given where its output belongs.
std::string NecDeckFailure(const std::string& path);
// "no pattern at 14.3 MHz: the file has 14 and 14.2 MHz".
std::string NoPatternAt(double wanted_mhz, const std::vector<double>& frequencies);

}  // namespace cli
