// skynoise9-cli as a whole process over 100 full generated tables, beside the floor of merely
// reading those files and finding their lines (wc -l on the same files) in the same run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_floor.h"
#include "fftable/table_writer.h"

namespace {

constexpr int kTables = 100;

// 100 beams in different directions and widths, so that no two files are the same.
const std::vector<std::string>& TablePaths() {
  static const std::vector<std::string> paths = [] {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "skynoise_cli_bench";
    std::filesystem::create_directories(folder);
    std::vector<std::string> files;
    for (int i = 0; i < kTables; ++i) {
      const std::string file = (folder / ("beam" + std::to_string(i) + ".txt")).string();
      if (!std::filesystem::exists(file)) {
        fftable::Pattern beam;
        beam.kind = fftable::PatternKind::kBeam;
        beam.gain_dbi = 8.0 + (i % 10);
        beam.beam_azimuth_deg = (i * 37) % 360;
        beam.beam_elevation_deg = (i * 7) % 90;
        fftable::WriteTableFile(file, fftable::PatternGain(beam), {});
      }
      files.push_back(file);
    }
    return files;
  }();
  return paths;
}

// Runs the command with its standard output to /dev/null; returns its peak memory in kB, as GNU
// time measures it (a child of this process would count this process's pages too).
// `cpu_seconds` receives the CPU time of the command (with the small cost of time itself).
long RunMeasuringMemory(const std::vector<std::string>& command, double& cpu_seconds) {
  static const std::string memory_file =
      (std::filesystem::temp_directory_path() / "skynoise_cli_bench_memory").string();
  std::vector<std::string> args = {"/usr/bin/time", "-q", "-f", "%M", "-o", memory_file};
  args.insert(args.end(), command.begin(), command.end());
  if (!bench::RunQuietly(args, &cpu_seconds)) return -1;
  long peak_kb = 0;
  std::ifstream(memory_file) >> peak_kb;
  return peak_kb;
}

void RunCommand(benchmark::State& state, std::vector<std::string> args) {
  const std::vector<std::string>& files = TablePaths();
  args.insert(args.end(), files.begin(), files.end());
  long peak_kb = 0;
  double cpu_total = 0;
  for (auto _ : state) {
    double cpu = 0;
    peak_kb = RunMeasuringMemory(args, cpu);
    if (peak_kb < 0) state.SkipWithError("the command failed");
    cpu_total += cpu;
  }
  state.counters["peak_memory_kB"] = static_cast<double>(peak_kb);
  state.counters["cpu_ms"] = benchmark::Counter(cpu_total * 1e3 / static_cast<double>(state.iterations()));
  // Seconds per table; shown by the report as a rate's inverse.
  state.counters["per_table"] = benchmark::Counter(static_cast<double>(state.iterations()) * kTables,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Floor_WcLines(benchmark::State& state) { RunCommand(state, {"wc", "-l"}); }
BENCHMARK(BM_Floor_WcLines)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_CliGtaCsv(benchmark::State& state) {
  RunCommand(state, {SKYNOISE_CLI, "gta", "--sky", "10", "--earth", "290", "--format", "csv"});
}
BENCHMARK(BM_CliGtaCsv)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_CliGtaCsvOneJob(benchmark::State& state) {
  RunCommand(state, {SKYNOISE_CLI, "gta", "--sky", "10", "--earth", "290", "--format", "csv", "--jobs", "1"});
}
BENCHMARK(BM_CliGtaCsvOneJob)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Start-up alone: the program that only prints its version, beside a program that does nothing.
// The page faults of one run (counter page_faults) matter most here: on a virtual machine each
// is costly, the start-up's time follows them, and their count does not depend on the load.
void BM_Floor_True(benchmark::State& state) { bench::RunEachIteration(state, {"/bin/true"}); }
BENCHMARK(BM_Floor_True)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

void BM_CliVersion(benchmark::State& state) { bench::RunEachIteration(state, {SKYNOISE_CLI, "--version"}); }
BENCHMARK(BM_CliVersion)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

}  // namespace
