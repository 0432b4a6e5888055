// What the benchmarks set their figures beside: the cost of merely reading a file, and a
// program run as a whole process.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

// Opens the file, reads it in 64 KiB blocks and counts its LF bytes: what any reader of the
// file costs at the least.
inline long long CountLines(const std::string& path) {
  thread_local std::string buffer(64 * 1024, '\0');
  const int fd = ::open(path.c_str(), O_RDONLY);
  long long lines = 0;
  for (;;) {
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    if (got <= 0) break;
    const char* p = buffer.data();
    const char* end = p + got;
    while ((p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)))) != nullptr) {
      ++lines;
      ++p;
    }
  }
  ::close(fd);
  return lines;
}

// Runs the command with its standard output to /dev/null; true when it ran and exited with 0.
// `cpu_seconds`, when given, receives the user and system time the command used: on a machine
// that others load, a steadier figure than the wall clock.
inline bool RunQuietly(std::vector<std::string> args, double* cpu_seconds = nullptr) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const bool spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  rusage usage{};
  if (!spawned || ::wait4(pid, &status, 0, &usage) != pid) return false;
  if (cpu_seconds != nullptr)
    *cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs the command once per iteration and reports its own CPU time (user and system) per run as
// the counter cpu_ms, steadier than the wall clock when others load the machine, and its page
// faults per run as page_faults, a count that does not depend on the load at all.
inline void RunEachIteration(benchmark::State& state, const std::vector<std::string>& args) {
  rusage before{};
  ::getrusage(RUSAGE_CHILDREN, &before);
  double cpu_total = 0;
  for (auto _ : state) {
    double cpu = 0;
    if (!RunQuietly(args, &cpu)) state.SkipWithError("the command failed");
    cpu_total += cpu;
  }
  rusage after{};
  ::getrusage(RUSAGE_CHILDREN, &after);
  const double runs = static_cast<double>(state.iterations());
  state.counters["cpu_ms"] = benchmark::Counter(cpu_total * 1e3 / runs);
  const long faults = (after.ru_minflt + after.ru_majflt) - (before.ru_minflt + before.ru_majflt);
  state.counters["page_faults"] = benchmark::Counter(static_cast<double>(faults) / runs);
}

}  // namespace bench
