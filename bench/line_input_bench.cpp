// The cost of one typed key in the line input: the whole-text check, and a full input with
// refusals (each refusal redraws the input from the start state).
#include <benchmark/benchmark.h>

#include <string>

#include "console/console.h"
#include "console/line_input.h"

namespace {

// Feeds one line of keys again and again; sleeping costs nothing.
class FeedingPlatform : public console::Platform {
 public:
  FeedingPlatform(console::KeyQueue& keys, std::string line) : keys_(keys), line_(std::move(line)) {}
  void SetTitle(std::string_view) override {}
  void StartBeep() override {}
  console::MessageBoxAnswer ShowMessageBox(console::MessageBoxButtons, std::string_view, std::string_view) override {
    return console::MessageBoxAnswer::kOk;
  }
  std::uint64_t NowMs() override { return now_ms_; }
  void SleepMs(unsigned milliseconds) override {
    now_ms_ += milliseconds;
    if (milliseconds == 0 && keys_.Empty() && next_ < line_.size())
      keys_.Push(console::KeyCode{static_cast<std::uint8_t>(line_[next_++]), 0});
  }
  bool CloseRequested() const override { return false; }
  void Rewind() { next_ = 0; }

 private:
  console::KeyQueue& keys_;
  std::string line_;
  std::size_t next_ = 0;
  std::uint64_t now_ms_ = 0;
};

void BM_AcceptsLongestNumber(benchmark::State& state) {
  const std::string text = "0." + std::string(42, '0') + "1401298E-2";
  for (auto _ : state) benchmark::DoNotOptimize(console::AcceptsInput(text, console::TargetKind::kSingle));
}
BENCHMARK(BM_AcceptsLongestNumber);

void BM_AcceptsText255(benchmark::State& state) {
  const std::string text = "\"" + std::string(254, 'x');
  for (auto _ : state) benchmark::DoNotOptimize(console::AcceptsInput(text, console::TargetKind::kText));
}
BENCHMARK(BM_AcceptsText255);

// Twelve keys, four of them refused, then Enter.
void BM_ReadNumberWithRefusals(benchmark::State& state) {
  console::KeyQueue keys;
  FeedingPlatform platform(keys, "12a3,4.5.6 7E\r");
  console::Console console(platform, keys);
  for (auto _ : state) {
    platform.Rewind();
    console.ClearScreen();
    benchmark::DoNotOptimize(console::ReadNumber(console));
  }
}
BENCHMARK(BM_ReadNumberWithRefusals);

}  // namespace
