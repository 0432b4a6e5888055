// Puts a checked source grid onto the 1-degree far-field table, in linear power, never in dB.
//
// A grid of steps coarser than the table's is interpolated band-limited on the sphere (see
// double_fourier_sphere.h): a beam that falls between the grid's points keeps its height, which
// interpolation that cannot rise above its samples would cut off. The interpolant is clamped
// to the table's floor (no power, never less). A grid whose highest harmonics are not small
// was sampled too coarsely for its pattern; it gets a warning that states the expected error.
//
// A grid with the table's own 1-degree steps is copied, not resampled; one finer than the
// table (a step below 1 degree along either axis) is interpolated bilinearly between its close
// points. A table direction that falls on a source point keeps that point's gain exactly, and
// each pole has one value. Below the horizon of an upper-half pattern there is no power.
#pragma once

#include <string>
#include <vector>

#include "import/imported_pattern.h"
#include "import/pattern_grid.h"

namespace importer {

enum class ResampleMethod {
  kNone,         // the grid is the table's own
  kBandLimited,  // trigonometric interpolation on the doubled sphere
  kBilinear,     // a grid finer than the table's
};

struct ResampledPower {
  ResampleMethod method = ResampleMethod::kNone;
  // Indexed by fftable::DirectionIndex (index 0 unused), azimuth 360 repeating azimuth 0: the
  // linear power, at least 0, before the table's rounding.
  std::vector<double> power;
  // Band-limited only: the expected error of gains near the maximum, in dB, from the energy
  // near the grid's band limit: 10 lg(1 + band_edge_fraction), an error that follows the
  // pattern's level. It errs on the safe side: about right for a grid far too coarse, up to
  // ten times too high for one just too coarse.
  double expected_error_db = 0.0;
  // Band-limited only: the root mean square of the pattern's harmonics in the top quarter of
  // the grid's band, over that of the whole pattern (see DoubledSphereFit).
  double band_edge_fraction = 0.0;
};

ResampledPower ResamplePower(const SourceGrid& grid);

// The 65,341 gains indexed by fftable::DirectionIndex (index 0 unused), rounded to the
// table's two decimals; azimuth 360 repeats azimuth 0.
std::vector<double> ResampleToTable(const SourceGrid& grid);

// The pattern's power integrated on the source grid and divided by 4 pi: each row of points
// stands for the band of theta halfway to its neighbours (exactly integrated in sin theta, the
// first and last band half as wide), each column for one phi step. This is how NEC averages
// its power gain, and it gives exactly 1 for an isotropic pattern on any grid.
double SourceAverageGain(const SourceGrid& grid);

// The warning every upper-half pattern carries.
std::string UpperHalfWarning();

// The expected error, in dB, above which a band-limited resampling is warned about.
constexpr double kUndersampledErrorDb = 0.01;

// Fills in tot_db, source_grid, resampling, upper_half_only and source_average_gain, and
// adds the warnings the grid calls for.
void FillFromGrid(const SourceGrid& grid, ImportedPattern& pattern);

// The same for a grid that PatternGrid::FinishInTableOrder gave with `table`, whose gains
// become the pattern's tot_db, rounded where they lie.
void FillFromTableOrder(const SourceGrid& grid, std::vector<double>&& table, ImportedPattern& pattern);

}  // namespace importer
