// The options the commands share. CLI11 parses, and each value is judged by its named rule
// (validators.h); what the options mean together (one temperature for each side, surroundings
// that agree with the earth) is checked here once the command is parsed.
#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/options/input_options.h"
#include "cli/options/noise_choice.h"
#include "cli/options/surroundings_options.h"
#include "cli/options/validators.h"
#include "cli/output/report.h"

namespace cli {

inline constexpr std::string_view kProgramName = "skynoise9-cli";

struct RunOptions {
  std::optional<float> t_sky_k;
  std::optional<float> t_earth_k;
  NoiseOptions noise;
  SurroundingsOptions surroundings;
  std::shared_ptr<const NoiseChoice> temperatures;  // from the above, once parsing is done
  std::vector<std::int16_t> alphas;
  OutputFormat format = OutputFormat::kText;
  int digits = 0;  // of the CSV's figures: 0 for the shortest exact text, else significant digits
  unsigned jobs = 1;
  std::string output_path;  // empty or "-": standard output
  std::vector<std::string> files;
  InputOptions input;
};

// --sky, --earth, the noise models, the surroundings (--man-made, --ground, --atmosphere, --tilt,
// --beam-azimuth) and --list-models. Once the command is parsed, they are
// checked together with the input options' --frequency and give options.temperatures; a missing
// or conflicting temperature is a usage error.
void AddTemperatureOptions(CLI::App& command, RunOptions& options);
// --list-models: prints ModelListing and ends the parse with success.
void AddListModelsFlag(CLI::App& command);
void AddFormatOption(CLI::App& command, RunOptions& options);
// --digits N, 1 to 17: the CSV's figures rounded to N significant digits. Without --format csv
// it is a usage error.
void AddDigitsOption(CLI::App& command, RunOptions& options);
void AddJobsOption(CLI::App& command, RunOptions& options);
// -o FILE of gta and compare (OutputPathValidator).
void AddOutputOption(CLI::App& command, RunOptions& options);
// FILE...: standard input (-) at most once, else a usage error.
void AddFilesArgument(CLI::App& command, RunOptions& options);

// The request of a run: its Alphas, its input options, and each table's temperatures from
// options.temperatures.
ComputeRequest MakeComputeRequest(const RunOptions& options, bool screen_lines);

}  // namespace cli
