// Importing a 1-degree nec2c output (the Yagi of tests/import/decks, about 7.9 MB, made by
// nec2c when the benchmarks start) against the floor of reading the same file and counting its
// lines, in this process and as `wc -l` does it, a process beside skynoise9-cli's convert and
// gta; and resampling 5- and 2-degree patterns onto the 1-degree table beside copying a 1-degree one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_floor.h"
#include "fftable/ff_table.h"
#include "fftable/table_builder.h"
#include "gta/sweep.h"
#include "import/converted_table.h"
#include "import/pattern_grid.h"
#include "import/read_patterns.h"
#include "import/resample.h"

namespace {

double Minimum(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

// nec2c's output for a deck, made once per run; "" when nec2c is missing.
std::string Nec2cOutput(const std::string& deck) {
  const std::string output = (std::filesystem::temp_directory_path() / ("skynoise_bench_" + deck + ".out")).string();
  const std::string command =
      "nec2c -i'" + std::string(SKYNOISE_IMPORT_DECKS) + "/" + deck + "' -o'" + output + "' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0 ? output : "";
}

const std::string& OneDegreeOutput() {
  static const std::string path = Nec2cOutput("yagi.nec");
  return path;
}

importer::ImportedPattern ReadOnly(const std::string& path) {
  importer::ImportedPattern pattern;
  importer::ReadPatternFile(path, {}, [&](importer::ImportedPattern&& p) { pattern = std::move(p); });
  return pattern;
}

// The floor: open, read in 64 KiB blocks, count the LF bytes.
void BM_ImportCountLinesFloor(benchmark::State& state) {
  const std::string& path = OneDegreeOutput();
  if (path.empty()) return state.SkipWithError("nec2c is not installed");
  for (auto _ : state) benchmark::DoNotOptimize(bench::CountLines(path));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_ImportCountLinesFloor)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Minimum);

// Reading the output into a 1-degree pattern.
void BM_ImportNec2cOneDegree(benchmark::State& state) {
  const std::string& path = OneDegreeOutput();
  if (path.empty()) return state.SkipWithError("nec2c is not installed");
  for (auto _ : state) {
    const importer::ImportedPattern pattern = ReadOnly(path);
    benchmark::DoNotOptimize(pattern.tot_db.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_ImportNec2cOneDegree)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Minimum);

// convert and compute: the pattern read, its table text written, and G/Ta computed at every
// Alpha.
void BM_ConvertAndComputeNec2cOneDegree(benchmark::State& state) {
  const std::string& path = OneDegreeOutput();
  if (path.empty()) return state.SkipWithError("nec2c is not installed");
  fftable::FFTable table;
  fftable::PowerCache powers;
  gta::Sweep sweep;
  gta::SweepObserver ignore;
  const runtime::StopCheck never = [] {};
  for (auto _ : state) {
    const importer::ImportedPattern pattern = ReadOnly(path);
    const std::string text = importer::ConvertedTableText(pattern, path);
    table.Tot_dB = pattern.tot_db;
    fftable::CompleteFromGains(table, powers);
    gta::RunSweep(never, table, sweep, 10.0F, 290.0F, gta::kAllAlphas, ignore);
    benchmark::DoNotOptimize(text.data());
    benchmark::DoNotOptimize(sweep.G_Ta.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_ConvertAndComputeNec2cOneDegree)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Minimum);

// Resampling alone: a checked grid onto the 65,341 directions of the table, with its average
// on the source grid. The floor is the table's own 1-degree grid, which is copied: the gains
// put in place and the average taken, with no interpolation. Coarser grids are interpolated
// band-limited (FFTs on the doubled sphere); the bilinear interpolation this replaced took
// 1.07 ms for the 5-degree grid.
importer::SourceGrid GridOfStep(double step) {
  importer::PatternGrid points;
  const int rows = static_cast<int>(std::lround(180.0 / step));
  const int columns = static_cast<int>(std::lround(360.0 / step));
  for (int row = 0; row <= rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const double theta = row * step;
      const double phi = column * step;
      points.Add(theta, phi, std::sin(theta * 0.1) * std::cos(phi * 0.05) * 10.0, 1);
    }
  }
  return points.Finish(1, 1);
}

void ResampleGrid(benchmark::State& state, double step) {
  const importer::SourceGrid grid = GridOfStep(step);
  for (auto _ : state) {
    importer::ImportedPattern pattern;
    importer::FillFromGrid(grid, pattern);
    benchmark::DoNotOptimize(pattern.tot_db.data());
  }
}

void BM_ResampleFloorOneDegreeGrid(benchmark::State& state) { ResampleGrid(state, 1.0); }
BENCHMARK(BM_ResampleFloorOneDegreeGrid)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Minimum);

void BM_Resample5DegreePattern(benchmark::State& state) { ResampleGrid(state, 5.0); }
BENCHMARK(BM_Resample5DegreePattern)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Minimum);

void BM_Resample2DegreePattern(benchmark::State& state) { ResampleGrid(state, 2.0); }
BENCHMARK(BM_Resample2DegreePattern)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Minimum);

// Each run as a process of its own, with the page faults of one run beside the times (counter
// page_faults): on a virtual machine each is costly, and their count does not depend on the load.
void RunProcess(benchmark::State& state, std::vector<std::string> args) {
  const std::string& path = OneDegreeOutput();
  if (path.empty()) return state.SkipWithError("nec2c is not installed");
  args.push_back(path);
  bench::RunEachIteration(state, args);
}

void BM_ImportFloor_WcLines(benchmark::State& state) { RunProcess(state, {"wc", "-l"}); }
BENCHMARK(BM_ImportFloor_WcLines)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_ImportCliConvert(benchmark::State& state) { RunProcess(state, {SKYNOISE_CLI, "convert"}); }
BENCHMARK(BM_ImportCliConvert)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_ImportCliGta(benchmark::State& state) {
  RunProcess(state, {SKYNOISE_CLI, "gta", "--sky", "10", "--earth", "290", "--format", "csv"});
}
BENCHMARK(BM_ImportCliGta)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
