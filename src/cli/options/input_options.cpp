#include "cli/options/input_options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "cli/input/input_peek.h"
#include "cli/output/shortest_text.h"

namespace cli {

namespace {

std::optional<double> ParseFrequency(std::string_view text) {
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc{} || stop != end || !(value > 0.0) || !std::isfinite(value))
    return std::nullopt;
  return value;
}

bool IsColumn(const std::string& text) { return !text.empty() && text.find_first_not_of(" \t") != std::string::npos; }

}  // namespace

void AddInputOptions(CLI::App& command, InputOptions& options) {
  command
      .add_option_function<std::string>(
          "--input-format",
          [&options](const std::string& text) { options.import.format = importer::FormatFromName(text); },
          "read the files as this format instead of telling it from their content: table, nec2c, xnec2c-csv "
          "or delimited")
      ->type_name("NAME")
      ->check(CLI::IsMember({"table", "nec2c", "xnec2c-csv", "delimited"}));
  command
      .add_option_function<std::string>(
          "--frequency", [&options](const std::string& text) { options.frequency_mhz = ParseFrequency(text); },
          "the frequency in MHz to take from a file that holds several, and the noise models' frequency for "
          "files that state none")
      ->type_name("MHZ")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            if (ParseFrequency(text)) return {};
            return "'" + text + "' is not a frequency in MHz";
          },
          "", "frequency"));
  const auto column = [&](const char* name, const char* what, std::optional<std::string>& target) {
    command
        .add_option_function<std::string>(
            name, [&target](const std::string& text) { target = text; }, what)
        ->type_name("COLUMN")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string { return IsColumn(text) ? "" : "an empty column name"; }, "",
            "column"));
  };
  column("--theta-column", "delimited text: the theta (or elevation) column, by heading or by number from 1",
         options.import.theta_column);
  column("--phi-column", "delimited text: the phi (azimuth) column, by heading or by number from 1",
         options.import.phi_column);
  column("--gain-column", "delimited text: the gain column in dBi, by heading or by number from 1",
         options.import.gain_column);
  command.add_flag("--elevation", options.import.elevation,
                   "delimited text: the theta column holds the elevation above the horizon (90 - theta)");
  command.add_option("--skip-lines", options.import.skip_lines, "delimited text: lines of preamble to pass over")
      ->type_name("N")
      ->check(CLI::Range(0, 1'000'000'000));
}

bool SameFrequency(double found_mhz, double wanted_mhz) {
  return std::fabs(found_mhz - wanted_mhz) <= 1e-6 * wanted_mhz;
}

std::string FrequencyText(double mhz) { return ShortestText(mhz); }

}  // namespace cli

namespace cli {

std::string FrequencyList(const std::vector<double>& frequencies) {
  constexpr std::size_t kShown = 12;
  std::string list;
  const std::size_t shown = std::min(frequencies.size(), kShown);
  for (std::size_t i = 0; i < shown; ++i) {
    if (i > 0) list += i + 1 == shown && frequencies.size() <= kShown ? " and " : ", ";
    list += FrequencyText(frequencies[i]);
  }
  if (frequencies.size() > kShown) list += " and " + std::to_string(frequencies.size() - kShown) + " more";
  return list + " MHz";
}

std::string PatternPlace(const importer::ImportedPattern& pattern) {
  std::string place = "line " + std::to_string(pattern.first_line);
  if (pattern.frequency_mhz) place += ", " + FrequencyText(*pattern.frequency_mhz) + " MHz";
  return place;
}

std::string ImportFailureText(const importer::ImportError& error) {
  if (!error.FrequencyMhz()) return error.what();
  std::string text = error.Line() > 0 ? "line " + std::to_string(error.Line()) + ", " : std::string();
  return text + FrequencyText(*error.FrequencyMhz()) + " MHz: " + error.Reason();
}

std::string NecDeckFailure(const std::string& path) {
  const std::string name = path == kStandardInput ? std::string("FILE") : path;
  return "a NEC input deck: run nec2c -i " + name + " -o OUT first, then give OUT";
}

std::string NoPatternAt(double wanted_mhz, const std::vector<double>& frequencies) {
  return "no pattern at " + FrequencyText(wanted_mhz) + " MHz: the file has " + FrequencyList(frequencies);
}

}  // namespace cli
