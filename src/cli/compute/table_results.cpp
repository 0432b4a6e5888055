#include "cli/compute/table_results.h"

#include <sys/stat.h>

#include <cmath>
#include <string_view>

#include "gta/results_text.h"
#include "import/converted_table.h"
#include "runtime/errors.h"

namespace cli {

namespace {

// "65,893": line numbers as people write them.
std::string LineNumberText(long long number) {
  std::string digits = std::to_string(number);
  for (auto at = static_cast<long long>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<std::size_t>(at), ",");
  return digits;
}

// A gain field that holds no number reads as 0 in the window; the command line refuses the file.
struct FieldNotANumber {
  long long line_number;
};

class StrictLoad : public fftable::LoadObserver {
 public:
  void GainFieldNotANumber(long long line_number) override { throw FieldNotANumber{line_number}; }
};

// Why an open or a read failed, from the error number and the file itself.
std::string FileFailure(const runtime::RuntimeError& error, const std::string& path, long long lines_read, int step) {
  switch (error.Number()) {
    case runtime::kInputPastEndOfFile:
      if (lines_read == 0) return "is empty";
      return "ends at line " + LineNumberText(lines_read) + " (" + LineNumberText(fftable::kTableLines) +
             " lines needed)";
    case runtime::kPermissionDenied: return "permission denied";
    case runtime::kPathNotFound: return "not found";
    case runtime::kDeviceUnavailable: return "device not ready";
    case runtime::kPathFileAccessError: return "read error at line " + LineNumberText(lines_read + 1);
    case runtime::kFileNotFound: {
      struct stat info {};
      if (path != kStandardInput && ::stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return "is a folder";
        return "cannot be opened";
      }
      return "not found";
    }
    default: return "error " + std::to_string(error.Number()) + " while reading (step " + std::to_string(step) + ")";
  }
}

std::string RejectionText(fftable::Rejection rejection) {
  switch (rejection) {
    case fftable::Rejection::kLayout: return "line 11 does not begin with Azimuth";
    case fftable::Rejection::kResolution: return "lines 13 and 14: the azimuth step is not 1 degree";
    case fftable::Rejection::kLineCount:
      return "line " + LineNumberText(fftable::kTableLines) + " does not begin with 360";
    case fftable::Rejection::kNone: break;
  }
  return "refused";
}

// Follows the sweep so that an error can say where it stopped.
class SweepProgress : public gta::SweepObserver {
 public:
  void AverageGainComputed(const gta::Sweep&) override { average_gain_done = true; }
  void RowComputed(const gta::Sweep&, std::int16_t) override { ++rows_done; }
  bool average_gain_done = false;
  std::size_t rows_done = 0;
};

}  // namespace

InputOutcome TableComputer::Compute(const std::string& path, const ComputeRequest& request,
                                    const runtime::StopCheck& stop) {
  // The format from the content unless the command line names it; whatever cannot be looked at
  // is a table, and the loader says what is wrong with it.
  PeekedInput input;
  const std::optional<importer::Format> forced = request.input.import.format;
  if (forced != importer::Format::kFarFieldTable && input.Open(path, stop) && (forced || input.Looked())) {
    if (const Compression compression = CompressionOf(input.Head()); !compression.name.empty()) {
      InputOutcome compressed;
      compressed.failure = CompressedFailure(compression);
      return compressed;
    }
    if (!forced && importer::IsNecInputDeck(input.Head())) {
      InputOutcome deck;
      deck.failure = NecDeckFailure(path);
      return deck;
    }
    const importer::Format format = forced                 ? *forced
                                    : input.Head().empty() ? importer::Format::kFarFieldTable
                                                           : importer::DetectFormat(input.Head());
    if (format != importer::Format::kFarFieldTable) return ComputeImport(input, format, request, stop);
  } else if (forced == importer::Format::kFarFieldTable && path != kStandardInput) {
    struct stat named {};
    if (::stat(path.c_str(), &named) == 0 && S_ISREG(named.st_mode)) input.Open(path, stop);  // for its preamble
  }

  InputOutcome outcome;
  const std::string open_path = path == kStandardInput ? std::string("/dev/stdin") : path;
  // A device named as a file (/dev/zero, a disk) would be read for ever or for hours; the
  // window lets its user close it, a batch run refuses it. Standard input may be anything.
  struct stat info {};
  if (path != kStandardInput && ::stat(path.c_str(), &info) == 0 && (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))) {
    outcome.failure = "is a device, not a file";
    return outcome;
  }
  StrictLoad observer;
  try {
    const fftable::LoadResult loaded = loader_.LoadFFTab(open_path, table_, observer, stop, fftable::Passes::kOnce);
    if (loaded.outcome == fftable::LoadOutcome::kRejected) {
      outcome.failure = RejectionText(loaded.rejection);
      return outcome;
    }
  } catch (const runtime::RuntimeError& error) {
    outcome.failure = FileFailure(error, path, loader_.LinesRead(), loader_.FFTabStep());
    return outcome;
  } catch (const FieldNotANumber& bad) {
    outcome.failure = "line " + LineNumberText(bad.line_number) + ": the gain field is not a number";
    return outcome;
  }

  // A table that convert made states its frequency in its preamble.
  std::optional<double> stated_mhz;
  if (input.Looked()) stated_mhz = importer::ConvertedTableFrequency(input.Head());
  TableResult result;
  outcome.failure = ComputeLoadedTable(request, stated_mhz, stop, result);
  if (outcome.failure.empty()) outcome.tables.push_back(std::move(result));
  return outcome;
}

std::string TableComputer::ComputeLoadedTable(const ComputeRequest& request, std::optional<double> frequency_mhz,
                                              const runtime::StopCheck& stop, TableResult& result) {
  NoiseTemperatures temperatures{request.t_sky_k, request.t_earth_k, frequency_mhz, "sky=uniform;earth=uniform"};
  if (request.temperatures_at) {
    const gta::Refusable<NoiseTemperatures> chosen = request.temperatures_at(frequency_mhz);
    if (!chosen.HasValue()) return chosen.Reason();
    temperatures = chosen.Get();
  }
  result.frequency_mhz = temperatures.frequency_mhz;

  const gta::Refusable<TableSurroundings> around = SurroundingsFor(
      request.surroundings, temperatures.t_sky_k, temperatures.t_earth_k, temperatures.frequency_mhz, table_);
  if (!around.HasValue()) return around.Reason();
  // The window's own surroundings keep the window's sweep, and so its figures to the bit.
  const bool window_sweep = request.surroundings.Plain() && !around.Get().over_ground;

  SweepProgress progress;
  try {
    if (window_sweep) {
      gta::RunSweep(stop, table_, sweep_, temperatures.t_sky_k, temperatures.t_earth_k, request.alphas, progress);
    } else {
      gta::RunSurroundingsSweep(stop, table_, sweep_, around.Get().surroundings, request.alphas, progress);
    }
  } catch (const runtime::RuntimeError& error) {
    if (error.Number() != runtime::kIllegalFunctionCall) return "error " + std::to_string(error.Number());
    if (!progress.average_gain_done) return "the average gain is 0: no logarithm";
    return "T_total at Alpha " + std::to_string(request.alphas[progress.rows_done]) + " is not positive: no logarithm";
  }

  // Figures the window could not print (error 5 of a template) are refused here too.
  if (!std::isfinite(table_.MaxGain)) return "the maximum gain is beyond the single-precision range";
  if (!std::isfinite(sweep_.AG) || !std::isfinite(sweep_.AG_dB) || !std::isfinite(sweep_.T_loss))
    return "the average gain is not finite: the gains are too large";

  result.over_ground = around.Get().over_ground;
  result.beam_azimuth_deg = around.Get().surroundings.beam_azimuth_deg;
  result.surroundings_field = around.Get().field;
  result.surroundings_words = around.Get().words;
  result.t_sky_k = temperatures.t_sky_k;
  result.t_earth_k = temperatures.t_earth_k;
  result.noise = std::move(temperatures.noise);
  if (!result.surroundings_field.empty()) result.noise += ";" + result.surroundings_field;
  result.ag = sweep_.AG;
  result.ag_db = sweep_.AG_dB;
  result.t_loss_k = sweep_.T_loss;
  result.max_gain_dbi = table_.MaxGain;
  result.max_azimuth_deg = table_.MaxGainAzimuth;
  result.max_elevation_deg = static_cast<std::int16_t>(90 - table_.MaxGainElevation);
  result.rows.clear();
  for (const std::int16_t alpha : request.alphas) {
    const AlphaFigures row{alpha, sweep_.T_pattern[alpha], sweep_.T_total[alpha], sweep_.G_Ta[alpha]};
    if (!std::isfinite(row.t_pattern_k) || !std::isfinite(row.t_total_k) || !std::isfinite(row.g_ta_db))
      return "G/Ta at Alpha " + std::to_string(alpha) + " is not finite";
    result.rows.push_back(row);
  }

  result.screen_lines.clear();
  if (request.screen_lines) {
    result.screen_lines.push_back(gta::LineText(gta::AverageGainLine(sweep_)));
    result.screen_lines.push_back(gta::LineText(gta::MaxGainLine(table_)));
    result.screen_lines.push_back(gta::LineText(gta::TemperatureLine(temperatures.t_sky_k, temperatures.t_earth_k)));
    // The window's heading, with G/Ta in the unit the command line gives it: dB/K.
    std::string heading = gta::LineText(gta::HeadingLine());
    if (const std::size_t unit = heading.rfind("G/Ta (dB)"); unit != std::string::npos) {
      heading.replace(unit, 9, "G/Ta (dB/K)");
    }
    result.screen_lines.push_back(std::move(heading));
    for (const std::int16_t alpha : request.alphas)
      result.screen_lines.push_back(gta::LineText(gta::AlphaRowLine(sweep_, alpha)));
    if (gta::ShowsAverageGainWarning(sweep_.AG)) result.screen_lines.emplace_back(gta::kAverageGainWarning);
  }
  return {};
}

}  // namespace cli
