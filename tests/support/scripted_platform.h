// A Platform for headless tests: keys come from a script, the clock is fake (sleeping only
// advances it, so the program's pauses cost nothing), and titles, beeps and message boxes are
// recorded.
//
// The script advances only when the program polls the keyboard (PollKey's yield, a sleep of
// 0 ms) and the queue is empty: then the next steps run until one of them types a key. Steps
// that are not keys (captures, checks) therefore run exactly when the program is waiting for
// input. When the script runs out, the window is closed, which ends the run.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_queue.h"
#include "console/platform.h"

namespace test_support {

struct MessageBoxRecord {
  console::MessageBoxButtons buttons;
  std::string title;
  std::string text;
};

class ScriptedPlatform : public console::Platform {
 public:
  explicit ScriptedPlatform(console::KeyQueue& keys) : keys_(keys) {}

  // Script building. Each call appends steps.
  ScriptedPlatform& Key(std::uint8_t character, std::uint8_t scan = 0);
  ScriptedPlatform& Extended(std::uint8_t scan) { return Key(0, scan); }
  // One key per byte; "\r" is Enter, "\b" Backspace, "\t" Tab.
  ScriptedPlatform& Type(std::string_view text);
  // Runs the action when the program next waits for a key.
  ScriptedPlatform& Then(std::function<void()> action);
  // Presses the window's close button.
  ScriptedPlatform& Close();

  // Platform
  void SetTitle(std::string_view cp437_text) override { titles.emplace_back(cp437_text); }
  void StartBeep() override;
  console::MessageBoxAnswer ShowMessageBox(console::MessageBoxButtons buttons, std::string_view title,
                                           std::string_view text) override;
  std::uint64_t NowMs() override { return now_ms; }
  void SleepMs(unsigned milliseconds) override;
  bool CloseRequested() const override { return close_requested; }

  // Records and knobs, open to the test.
  std::uint64_t now_ms = 0;
  bool close_requested = false;
  std::vector<std::string> titles;
  std::vector<std::uint64_t> beep_times_ms;
  std::vector<MessageBoxRecord> message_boxes;
  std::deque<console::MessageBoxAnswer> message_box_answers;  // default: No (or OK)
  std::function<void()> on_beep;                              // runs at each beep
  std::uint64_t slept_ms = 0;

  bool ScriptDone() const { return steps_.empty(); }

 private:
  struct Step {
    bool is_key = false;
    console::KeyCode key{};
    std::function<void()> action;
  };
  void Advance();

  console::KeyQueue& keys_;
  std::deque<Step> steps_;
};

}  // namespace test_support
