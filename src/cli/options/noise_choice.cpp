#include "cli/options/noise_choice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "cli/options/validators.h"
#include "cli/output/shortest_text.h"
#include "environment/man_made.h"
#include "gta/noise_table_file.h"

namespace cli {

namespace {

using gta::NoiseModel;
using gta::NoiseSide;
using gta::NoiseSides;

// A band set gives both sides from one table; "uniform" also sets both, but from the user's kelvin.
bool IsBandSet(const NoiseModel& model) { return model.sets == NoiseSides::kSkyAndEarth && model.needs_frequency; }

bool Sets(const NoiseModel& model, NoiseSide side) {
  return model.sets == NoiseSides::kSkyAndEarth ||
         model.sets == (side == NoiseSide::kSky ? NoiseSides::kSky : NoiseSides::kEarth);
}

// A model's kelvin to a tenth, without a trailing ".0": "327.6", "1000".
std::string ModelKelvinText(float kelvin) {
  char text[40];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(kelvin));
  std::string result = text;
  if (result.ends_with(".0")) result.resize(result.size() - 2);
  return result;
}

struct SideNames {
  NoiseSide side;
  std::string_view what;           // "sky"
  std::string_view kelvin_option;  // "--sky"
  std::string_view model_option;   // "--sky-model"
};
constexpr SideNames kSkyNames{NoiseSide::kSky, "sky", "--sky", "--sky-model"};
constexpr SideNames kEarthNames{NoiseSide::kEarth, "earth", "--earth", "--earth-model"};

// One side's model from --sky (or --earth) and --sky-model (or --earth-model); either may be
// missing, both are given only with "uniform".
gta::Refusable<NoiseModel> SideModel(const SideNames& names, std::optional<float> kelvin,
                                     const std::string& model_name) {
  using Result = gta::Refusable<NoiseModel>;
  const std::string what(names.what);
  const std::string kelvin_option(names.kelvin_option);
  const std::string model_option(names.model_option);
  if (model_name.empty() || model_name == "uniform") {
    if (!kelvin) {
      return Result::Refused(model_option + " uniform takes the " + what + " temperature from " + kelvin_option +
                             " K, which is missing");
    }
    return Result::Value(gta::UniformNoiseModel(*kelvin, *kelvin));
  }
  if (kelvin) {
    return Result::Refused(kelvin_option + " and " + model_option + " " + model_name + " both give the " + what +
                           " temperature; give one of them");
  }
  gta::Refusable<NoiseModel> model = gta::NoiseModelNamed(model_name, 0.0F, 0.0F);
  if (!model.HasValue()) return model;
  if (IsBandSet(model.Get())) {
    return Result::Refused(model_name + " is a band set, which gives the sky and the earth together: use --band-set " +
                           model_name);
  }
  if (!Sets(model.Get(), names.side)) {
    return Result::Refused(model_name + " gives the " + std::string(gta::SetsText(model.Get().sets)) +
                           " temperature, not the " + what + " (" + model_option + ")");
  }
  return model;
}

std::string OptionsText(ModelOption option) {
  switch (option) {
    case ModelOption::kSkyModel: return "--sky-model";
    case ModelOption::kEarthModel: return "--earth-model";
    case ModelOption::kBandSet: return "--band-set";
  }
  return {};
}

bool Takes(ModelOption option, const NoiseModel& model) {
  switch (option) {
    case ModelOption::kSkyModel: return !IsBandSet(model) && Sets(model, NoiseSide::kSky);
    case ModelOption::kEarthModel: return !IsBandSet(model) && Sets(model, NoiseSide::kEarth);
    case ModelOption::kBandSet: return IsBandSet(model);
  }
  return false;
}

// Where a line of at most `room` characters may break: at the last blank after a comma, colon
// or semicolon or before a plus sign, so that a formula keeps its terms whole; else at the last
// blank. npos when there is none.
std::size_t BreakBefore(std::string_view line, std::size_t room) {
  std::size_t any = std::string_view::npos;
  for (std::size_t at = std::min(room, line.size() - 1); at > 0; --at) {
    if (line[at] != ' ') continue;
    if (any == std::string_view::npos) any = at;
    const char before = line[at - 1];
    if (before == ',' || before == ':' || before == ';' || line[at + 1] == '+') return at;
  }
  return any;
}

// Each line of a formula or table indented under its model and broken to fit 80 columns, its
// continuation lines indented further.
std::string Indented(std::string_view text) {
  constexpr std::size_t kWidth = 80;
  constexpr std::string_view kIndent = "    ";
  constexpr std::string_view kContinued = "      ";
  std::string out;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    std::string_view indent = kIndent;
    while (indent.size() + line.size() > kWidth) {
      const std::size_t blank = BreakBefore(line, kWidth - indent.size());
      if (blank == std::string_view::npos) break;
      out += indent;
      out += line.substr(0, blank);
      out += '\n';
      line.remove_prefix(blank + 1);
      indent = kContinued;
    }
    out += indent;
    out += line;
    out += '\n';
  }
  return out;
}

}  // namespace

NoiseChoice::NoiseChoice(gta::NoiseModel sky, gta::NoiseModel earth, std::optional<double> frequency_mhz,
                         std::string noise)
    : sky_(std::move(sky)), earth_(std::move(earth)), frequency_mhz_(frequency_mhz), noise_(std::move(noise)) {
  if (noise_.empty()) noise_ = "sky=" + sky_.name + ";earth=" + earth_.name;
}

gta::Refusable<NoiseTemperatures> NoiseChoice::TemperaturesAt(std::optional<double> table_frequency_mhz) const {
  using Result = gta::Refusable<NoiseTemperatures>;
  const std::optional<double> frequency_mhz = table_frequency_mhz ? table_frequency_mhz : frequency_mhz_;
  NoiseTemperatures chosen;
  chosen.frequency_mhz = frequency_mhz;
  chosen.noise = noise_;
  for (const NoiseSide side : {NoiseSide::kSky, NoiseSide::kEarth}) {
    const NoiseModel& model = side == NoiseSide::kSky ? sky_ : earth_;
    if (model.needs_frequency && !frequency_mhz) {
      return Result::Refused(model.name + " needs a frequency: the file states none, and no --frequency was given");
    }
    const gta::Refusable<float> kelvin = gta::NoiseTemperatureK(model, side, frequency_mhz);
    if (!kelvin.HasValue()) return Result::Refused(kelvin.Reason());
    (side == NoiseSide::kSky ? chosen.t_sky_k : chosen.t_earth_k) = kelvin.Get();
  }
  return Result::Value(chosen);
}

std::string NoiseChoice::Description(const std::optional<NoiseTemperatures>& shared) const {
  std::string text = noise_;
  if (shared) text += " (" + KelvinText(*shared) + ")";
  if (frequency_mhz_ && (sky_.needs_frequency || earth_.needs_frequency)) {
    text += " at " + gta::MegahertzText(*frequency_mhz_) + " MHz";
  }
  return text;
}

std::string NoiseChoice::KelvinText(const NoiseTemperatures& temperatures) const {
  const auto kelvin = [](const NoiseModel& model, float value) {
    return (model.name == "uniform" ? ShortestText(value) : ModelKelvinText(value)) + " K";
  };
  return "T_sky " + kelvin(sky_, temperatures.t_sky_k) + ", T_earth " + kelvin(earth_, temperatures.t_earth_k);
}

gta::Refusable<NoiseChoice> MakeNoiseChoice(std::optional<float> t_sky_k, std::optional<float> t_earth_k,
                                            const NoiseOptions& options, std::optional<double> frequency_mhz) {
  using Result = gta::Refusable<NoiseChoice>;
  const bool sky_given = t_sky_k || !options.sky_model.empty();
  const bool earth_given = t_earth_k || !options.earth_model.empty();

  std::optional<NoiseModel> both;
  std::string noise;  // empty: named after the two sides' models
  if (!options.band_set.empty() || !options.noise_table.empty()) {
    if (!options.band_set.empty() && !options.noise_table.empty()) {
      return Result::Refused("--band-set and --noise-table both give the sky and earth temperatures; give one of them");
    }
    const std::string option = options.band_set.empty() ? "--noise-table" : "--band-set";
    if (sky_given || earth_given) {
      return Result::Refused(option +
                             " gives the sky and earth temperatures: leave out --sky, --earth, --sky-model "
                             "and --earth-model");
    }
    gta::Refusable<NoiseModel> model = options.band_set.empty() ? gta::LoadNoiseTableFile(options.noise_table)
                                                                : gta::NoiseModelNamed(options.band_set, 0.0F, 0.0F);
    if (!model.HasValue()) return Result::Refused(model.Reason());
    if (!options.band_set.empty() && !IsBandSet(model.Get())) {
      return Result::Refused(options.band_set + " is not a band set; the band sets are " + [] {
        std::string names;
        for (const std::string& name : ModelNamesFor(ModelOption::kBandSet))
          names += (names.empty() ? "" : ", ") + name;
        return names;
      }());
    }
    both = std::move(model.Get());
    noise = options.band_set.empty() ? "table=" + options.noise_table : "band-set=" + options.band_set;
  } else if (!sky_given || !earth_given) {
    if (!sky_given && !earth_given) {
      return Result::Refused(
          "the sky and earth temperatures are missing: give --sky and --earth in kelvin, noise "
          "models (--sky-model, --earth-model), --band-set or --noise-table; --list-models lists "
          "the models");
    }
    const SideNames& missing = sky_given ? kEarthNames : kSkyNames;
    return Result::Refused("the " + std::string(missing.what) + " temperature is missing: give " +
                           std::string(missing.kelvin_option) + " K or " + std::string(missing.model_option) + " NAME");
  }

  NoiseModel sky;
  NoiseModel earth;
  if (both) {
    sky = *both;
    earth = std::move(*both);
  } else {
    gta::Refusable<NoiseModel> sky_model = SideModel(kSkyNames, t_sky_k, options.sky_model);
    if (!sky_model.HasValue()) return Result::Refused(sky_model.Reason());
    gta::Refusable<NoiseModel> earth_model = SideModel(kEarthNames, t_earth_k, options.earth_model);
    if (!earth_model.HasValue()) return Result::Refused(earth_model.Reason());
    sky = std::move(sky_model.Get());
    earth = std::move(earth_model.Get());
  }

  // A --frequency that a model cannot take is refused now rather than once per file.
  if (frequency_mhz) {
    for (const NoiseSide side : {NoiseSide::kSky, NoiseSide::kEarth}) {
      const gta::Refusable<float> kelvin =
          gta::NoiseTemperatureK(side == NoiseSide::kSky ? sky : earth, side, frequency_mhz);
      if (!kelvin.HasValue()) {
        return Result::Refused("--frequency " + gta::MegahertzText(*frequency_mhz) + ": " + kelvin.Reason());
      }
    }
  }
  return Result::Value(NoiseChoice(std::move(sky), std::move(earth), frequency_mhz, std::move(noise)));
}

std::vector<std::string> ModelNamesFor(ModelOption option) {
  std::vector<std::string> names;
  for (const NoiseModel& model : gta::NoiseModels()) {
    if (Takes(option, model)) names.push_back(model.name);
  }
  return names;
}

std::string ModelListing() {
  std::string text =
      "Noise models. --sky-model and --earth-model take one model per side, --band-set\n"
      "takes a set that gives both, --noise-table reads the user's own. f is the\n"
      "frequency in MHz: the one a file states, else --frequency. A model refuses a\n"
      "frequency outside its range, which is where it can give a temperature of at\n"
      "most " +
      TemperatureLimitText() + " K within what its source covers.\n";
  for (const NoiseModel& model : gta::NoiseModels()) {
    // Man-made noise is brightness near the horizon now (--man-made), listed with the surroundings.
    if (environment::ManMadeEnvironmentNamed(model.name) != nullptr) continue;
    std::string options;
    for (const ModelOption option : {ModelOption::kSkyModel, ModelOption::kEarthModel, ModelOption::kBandSet}) {
      if (Takes(option, model)) options += (options.empty() ? "" : ", ") + OptionsText(option);
    }
    text += "\n" + model.name + " (" + options + "): " + std::string(gta::SetsText(model.sets)) + ", " +
            gta::RangeText(model) + "\n";
    text += Indented(model.name == "uniform" ? "T_sky from --sky K and T_earth from --earth K, the same at every "
                                               "frequency; without a model, --sky and --earth are the uniform model"
                                             : model.formula);
    text += Indented("Source: " + model.source);
  }
  text += "\n--noise-table FILE: sky and earth, from the file's first to its last frequency\n";
  text +=
      Indented("CSV rows of frequency_mhz,sky_k,earth_k with rising frequencies and temperatures above 0 and at most " +
               TemperatureLimitText() +
               " K; an optional header line of those names in any case, blank lines and # comments; a UTF-8 "
               "byte-order mark and CR LF line ends are accepted\n"
               "log(T_sky - 2.725 K) and log(T_earth - 290 K) interpolated linearly in log f between the rows, which "
               "follows a floor plus a power law; a column that does not lie wholly above its floor is interpolated as "
               "log T\n"
               "Source: the user");
  return text;
}

}  // namespace cli
