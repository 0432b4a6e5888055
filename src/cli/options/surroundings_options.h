// What the antenna looks at beyond the two uniform half-spheres: --man-made, --ground with
// --ground-temperature, --atmosphere, --tilt and --beam-azimuth. Parsed once; each table then
// gets its surroundings at the frequency it states, with its own beam azimuth for "auto".
#pragma once

#include <optional>
#include <string>

#include "fftable/ff_table.h"
#include "gta/environment_sweep.h"
#include "gta/refusable.h"

namespace CLI {
class App;
}

namespace cli {

struct SurroundingsOptions {
  std::string man_made;  // empty, "none" or an environment of P.372
  std::string ground;    // empty, a class name or "EPS,SIGMA"
  std::optional<float> ground_temperature_k;
  bool atmosphere = false;
  gta::Tilt tilt = gta::Tilt::kStep;
  std::optional<int> beam_azimuth_deg;  // nullopt: auto
  bool beam_azimuth_given = false;

  // Man-made noise, a ground or the atmosphere is on.
  bool AnyModel() const { return (!man_made.empty() && man_made != "none") || !ground.empty() || atmosphere; }
  // Nothing beyond the window's surroundings was asked for.
  bool Plain() const { return !AnyModel() && tilt == gta::Tilt::kStep && beam_azimuth_deg == 0; }
};

// --man-made, --ground, --ground-temperature, --atmosphere, --tilt, --beam-azimuth.
void AddSurroundingsOptions(CLI::App& command, SurroundingsOptions& options);

// The ground's constants from a class name or "EPS,SIGMA"; nullopt for anything else.
std::optional<environment::GroundConstants> ParseGround(const std::string& text);

// What a table is computed against.
struct TableSurroundings {
  gta::Surroundings surroundings;
  bool over_ground = false;
  // "man-made=rural;ground=medium-dry;atmosphere=standard;tilt=exact;beam-azimuth=47", the
  // parts in effect beyond the window's; empty when there are none.
  std::string field;
  // The same in words, one sentence a line; empty when there is nothing to say.
  std::string words;
};

// The surroundings of one table at its frequency: T_sky and T_earth are the table's uniform
// temperatures. Refused in plain words: no frequency where a part needs one, a frequency outside
// a part's range.
gta::Refusable<TableSurroundings> SurroundingsFor(const SurroundingsOptions& options, float t_sky_k, float t_earth_k,
                                                  std::optional<double> frequency_mhz, const fftable::FFTable& table);

// What --list-models adds: the man-made environments, the ground classes, the atmosphere.
std::string SurroundingsListing();

}  // namespace cli
