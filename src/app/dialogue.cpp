#include "app/dialogue.h"

#include "app/error_trap.h"
#include "app/load_screen.h"
#include "app/results_screen.h"
#include "app/temperatures.h"
#include "console/line_input.h"

namespace app {

using console::EndLine;

void ShowBanner(console::Console& console) {
  console.ClearScreen();
  console.SetWindowTitle(kStartTitle);
  console.Delay(2);
  console.SetTextColor(console::Colour::kYellow);
  console.PrintItem(runtime::kBannerLine);
  console.EndTheLine();
  console.SetTextColor(console::Colour::kLightGrey);
  console.PrintItem(" G/Ta computation from Far Field Table by Arvel with Brisko and Corwyn");
  console.EndTheLine();
  console.EndTheLine();
}

void EnterFFTabName(console::Console& console, RunState& state) {
  for (;;) {
    console.SetTextColor(console::Colour::kLightBlue);
    console.PrintItem(runtime::kCloseHint);
    console.EndTheLine();
    console.SetTextColor(console::Colour::kLightGrey);
    console.PrintItem(" Enter FFTab's file name  _ _ _ .txt");
    std::string name = console::ReadText(console);
    if (name.empty()) {
      ShowRejection(console, {" You did not set any FFtab file name"});
      continue;
    }
    state.FFTabName = std::move(name);
    return;
  }
}

void ShowRejection(console::Console& console, const std::vector<std::string>& message_lines,
                   const StepRunner& run_step) {
  const auto step = [&](const std::function<void()>& action) {
    if (run_step) {
      run_step(action);
    } else {
      action();
    }
  };
  step([&] { console.Beep(); });
  step([&] { console.EndTheLine(); });
  step([&] { console.SetTextColor(console::Colour::kLightRed); });
  for (const std::string& line : message_lines) {
    step([&] { console.PrintItem(line); });
    step([&] { console.EndTheLine(); });
  }
  step([&] { console.SetTextColor(console::Colour::kLightGrey); });
  step([&] { console.EndTheLine(); });
  step([&] { console.SetTextColor(console::Colour::kLightBlue); });
  step([&] { console.PrintItem(" Press any key to continue!"); });
  step([&] { console.SetTextColor(console::Colour::kLightGrey); });
  step([&] { console::WaitForKey(console); });
  step([&] { console.ClearScreen(); });
}

void RunDialogue(console::Console& console, RunState& state) {
  // The trap is armed before anything else: every run-time error of every step reaches it.
  ErrorTrap trap(console, state);
  bool temperatures_entered = false;
  for (;;) {
    try {
      if (!temperatures_entered) {
        ShowBanner(console);
        EnterTemperatures(console, state);
        temperatures_entered = true;
      }
      for (;;) {
        EnterFFTabName(console, state);
        const fftable::LoadResult loaded = LoadWithProgress(console, state.loader, state.FFTabName, state.table);
        if (loaded.outcome == fftable::LoadOutcome::kRejected) {
          ShowRejection(console, RejectionNotice(loaded.failure.fault));
          continue;
        }
        ShowResults(console, state.table, state.sweep, state.T_sky, state.T_earth);
      }
    } catch (const runtime::RuntimeError& error) {
      // Returns only for the errors the user can mend by naming another file; the cycle then
      // starts again at the file-name prompt on the screen the notice has cleared.
      trap.Take(error);
      temperatures_entered = true;
    }
  }
}

}  // namespace app
