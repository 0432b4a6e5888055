// A window for benchmarks: never closed, silent, with a clock that only moves when the program
// sleeps, so the program's pauses cost nothing.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/console.h"
#include "console/platform.h"

namespace bench {

class IdlePlatform : public console::Platform {
 public:
  void SetTitle(std::string_view) override {}
  void StartBeep() override {}
  console::MessageBoxAnswer ShowMessageBox(console::MessageBoxButtons, std::string_view, std::string_view) override {
    return console::MessageBoxAnswer::kOk;
  }
  std::uint64_t NowMs() override { return now_ms_; }
  void SleepMs(unsigned milliseconds) override { now_ms_ += milliseconds; }
  bool CloseRequested() const override { return false; }

 private:
  std::uint64_t now_ms_ = 0;
};

// A console on the idle window.
struct BenchConsole {
  console::KeyQueue keys;
  IdlePlatform platform;
  console::Console console{platform, keys};
};

}  // namespace bench
