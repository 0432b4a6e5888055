// One input file turned into the figures of the results screen, for the command line.
//
// A TableComputer owns what one computation needs (the loader with its file buffer, the table
// arrays, the sweep workspace), so each worker thread has one and reuses it file after file. The
// figures come from the very loader, sweep and number templates the window uses; a file that
// cannot be computed gives a reason in plain words instead, with its line number where it has
// one.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli/input/input_peek.h"
#include "cli/options/input_options.h"
#include "cli/options/noise_choice.h"
#include "cli/options/surroundings_options.h"
#include "fftable/ff_table.h"
#include "fftable/power_cache.h"
#include "fftable/table_file.h"
#include "fftable/table_loader.h"
#include "gta/sweep.h"

namespace cli {

struct AlphaFigures {
  std::int16_t alpha = 0;
  double t_pattern_k = 0.0;
  double t_total_k = 0.0;
  double g_ta_db = 0.0;
};

// The results of one table: a file, or one frequency of a file that holds several.
struct TableResult {
  std::optional<double> frequency_mhz;
  float t_sky_k = 0.0F;
  float t_earth_k = 0.0F;
  std::string noise;  // where the two temperatures came from (NoiseTemperatures::noise)
  double ag = 0.0;
  double ag_db = 0.0;
  double t_loss_k = 0.0;
  float max_gain_dbi = 0.0F;
  std::int16_t max_azimuth_deg = 0;
  std::int16_t max_elevation_deg = 0;  // above the horizon
  std::vector<AlphaFigures> rows;      // the Alphas asked for, in that order
  // Over ground: the pattern holds its ground (nothing below the horizon), T_loss its losses.
  bool over_ground = false;
  int beam_azimuth_deg = 0;  // the pattern's azimuth that Alpha raised
  // The parts of the surroundings in effect beyond the window's, as "man-made=rural;tilt=exact"
  // and in words, one sentence a line; both empty for the window's own surroundings.
  std::string surroundings_field;
  std::string surroundings_words;
  // The lines of the results screen for these figures: the three summary lines, the heading,
  // one row per Alpha, and the AG warning where the window shows it.
  std::vector<std::string> screen_lines;
};

struct InputOutcome {
  std::vector<TableResult> tables;  // empty when the file failed
  std::string failure;              // why it failed, in plain words; empty when it did not
  // Patterns of an export refused while its others were computed, each "line N, F MHz: reason".
  std::vector<std::string> refused;
  std::vector<std::string> warnings;
};

struct ComputeRequest {
  float t_sky_k = 0.0F;  // the temperatures of every table, unless temperatures_at is set
  float t_earth_k = 0.0F;
  std::vector<std::int16_t> alphas;  // multiples of 5 from 0 to 90
  bool screen_lines = true;          // also lay out the screen's lines
  InputOptions input;                // how to read exports of modelling programs
  // Man-made noise, ground, atmosphere, tilt and beam azimuth; the window's surroundings when
  // left as they are.
  SurroundingsOptions surroundings;
  // The sky and earth temperatures of a table at the frequency it states (none for a far-field
  // table), or why it has none: the run's noise models (NoiseChoice::TemperaturesAt).
  std::function<gta::Refusable<NoiseTemperatures>(std::optional<double> frequency_mhz)> temperatures_at;
};

class TableComputer {
 public:
  // Computes the file (a path, or "-" for standard input): a far-field table, or an export of a
  // modelling program told from its content, which gives one table per frequency. A stop request
  // ends the work by the stop check's exception, which propagates.
  InputOutcome Compute(const std::string& path, const ComputeRequest& request, const runtime::StopCheck& stop);

  // The figures of a table already in this computer's arrays (loaded or completed from gains),
  // at the frequency the table states, which chooses its temperatures. Fills `result` or
  // returns the reason it cannot be computed.
  std::string ComputeLoadedTable(const ComputeRequest& request, std::optional<double> frequency_mhz,
                                 const runtime::StopCheck& stop, TableResult& result);

  fftable::FFTable& Table() { return table_; }
  fftable::PowerCache& Powers() { return powers_; }

 private:
  // Every pattern of an export (or the frequency asked for), computed as it is read.
  InputOutcome ComputeImport(PeekedInput& input, importer::Format format, const ComputeRequest& request,
                             const runtime::StopCheck& stop);

  fftable::TableLoader loader_;
  fftable::FFTable table_;
  fftable::PowerCache powers_;
  gta::Sweep sweep_;
};

}  // namespace cli
