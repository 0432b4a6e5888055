// The sky and earth temperatures of a run as the user chose them: fixed kelvin (--sky, --earth),
// a noise model for either side, a band set or the user's own table for both, and the frequency
// (--frequency) of the tables that state none.
//
// A run checks the combination once, after parsing, and every table then gets its temperatures
// from one function, NoiseChoice::TemperaturesAt, with the frequency the table states (an
// imported pattern's) or none (a far-field table, which takes --frequency). What it hands out is
// what the sweep takes: single-precision kelvin from 0 to 9,999,999.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gta/noise_models.h"
#include "gta/refusable.h"

namespace cli {

// The noise options as given; empty strings for options not given.
struct NoiseOptions {
  std::string sky_model;
  std::string earth_model;
  std::string band_set;
  std::string noise_table;  // a path
};

struct NoiseTemperatures {
  float t_sky_k = 0.0F;
  float t_earth_k = 0.0F;
  std::optional<double> frequency_mhz;  // the frequency the table is taken at, where it has one
  // Where the temperatures came from, in one CSV field without commas: "sky=cold-sky;earth=rural",
  // "sky=uniform;earth=uniform", "band-set=amateur-144-1296" or "table=noise.csv".
  std::string noise;
};

class NoiseChoice {
 public:
  // `noise` says where the temperatures come from (NoiseTemperatures::noise); empty gives
  // "sky=NAME;earth=NAME" from the two models.
  NoiseChoice(gta::NoiseModel sky, gta::NoiseModel earth, std::optional<double> frequency_mhz, std::string noise = {});

  // The temperatures of one table at the frequency it states; a table that states none is taken
  // at --frequency where it was given. Refused in plain words: no frequency where a model needs
  // one, a frequency outside a model's range, a temperature beyond 9,999,999 K.
  gta::Refusable<NoiseTemperatures> TemperaturesAt(std::optional<double> table_frequency_mhz) const;

  // Where the temperatures come from, as NoiseTemperatures::noise gives it.
  const std::string& Noise() const { return noise_; }

  // For a chart's title: "sky=cold-sky;earth=rural at 144 MHz"; with `shared`, the temperatures
  // every table got, their kelvin follow: "sky=uniform;earth=uniform (T_sky 10 K, T_earth 290 K)".
  std::string Description(const std::optional<NoiseTemperatures>& shared) const;

  // "T_sky 327.6 K, T_earth 1888.6 K": a model's kelvin to a tenth, the user's own as given.
  std::string KelvinText(const NoiseTemperatures& temperatures) const;

 private:
  gta::NoiseModel sky_;
  gta::NoiseModel earth_;
  std::optional<double> frequency_mhz_;
  std::string noise_;
};

// Checks that the options give each side one temperature and builds the choice. Refused (a
// usage error) in words that name what is missing or in conflict, or why the user's table or
// --frequency cannot serve.
gta::Refusable<NoiseChoice> MakeNoiseChoice(std::optional<float> t_sky_k, std::optional<float> t_earth_k,
                                            const NoiseOptions& options, std::optional<double> frequency_mhz);

// The models each option takes, in the listing's order.
enum class ModelOption { kSkyModel, kEarthModel, kBandSet };
std::vector<std::string> ModelNamesFor(ModelOption option);

// What --list-models prints: every model with what it sets, its range, its formula or table and
// its source, then the form of the user's table.
std::string ModelListing();

}  // namespace cli
