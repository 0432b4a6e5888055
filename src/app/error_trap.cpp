#include "app/error_trap.h"

#include <functional>

#include "app/dialogue.h"
#include "app/load_screen.h"
#include "console/error_report.h"
#include "runtime/number_format.h"

namespace app {

namespace {

// Runs one step of the trap's own work. An error raised inside it cannot reach the trap again:
// it is reported in the unhandled error box; Yes goes on with the next step, No ends the run.
void Guarded(console::Console& console, const std::function<void()>& step) {
  try {
    step();
  } catch (const runtime::RuntimeError& error) {
    if (console::ShowUnhandledErrorReport(console.GetPlatform(), error) != console::MessageBoxAnswer::kYes)
      runtime::EndProgram();
  }
}

}  // namespace

TrapCase ClassifyError(runtime::ErrorNumber number, fftable::FFTabStepValue FFTabStep) {
  using namespace runtime;
  const bool opening = FFTabStep == fftable::kStepOpen;
  const bool in_slices = FFTabStep == fftable::kStepFirstHeader || FFTabStep == fftable::kStepSecondHeader ||
                         FFTabStep == fftable::kStepThirdHeader || FFTabStep == fftable::kStepDataLine;
  if (opening && (number == kFileNotFound || number == kPermissionDenied || number == kPathNotFound))
    return TrapCase::kNotFound;
  if (in_slices && number == kInputPastEndOfFile) return TrapCase::kFormat;
  return TrapCase::kFatal;
}

void ErrorTrap::Take(const runtime::RuntimeError& error) {
  const StepRunner guarded = [this](const std::function<void()>& step) { Guarded(console_, step); };
  switch (ClassifyError(error.Number(), state_.loader.FFTabStep())) {
    case TrapCase::kNotFound: ShowRejection(console_, NotFoundNotice(), guarded); return;
    case TrapCase::kFormat: ShowRejection(console_, LineCountNotice(), guarded); return;
    case TrapCase::kFatal: ShowFatalNotice(error); runtime::EndProgram();
  }
}

void ErrorTrap::ShowFatalNotice(const runtime::RuntimeError& error) {
  console::Console& c = console_;
  // Printed where the cursor stands, below whatever the failing step left on the screen.
  Guarded(c, [&] { c.SetTextColor(console::Colour::kLightRed); });
  Guarded(c, [&] { c.PrintItem("Error"); });
  Guarded(c, [&] { c.PrintItem(runtime::IntegerText(error.Number()) + " "); });
  Guarded(c, [&] { c.PrintItem("at line"); });
  Guarded(c, [&] { c.PrintItem(runtime::IntegerText(error.Line()) + " "); });
  Guarded(c, [&] { c.EndTheLine(); });
  Guarded(c, [&] { c.EndTheLine(); });
  Guarded(c, [&] { c.SetTextColor(console::Colour::kLightBlue); });
  Guarded(c, [&] { c.PrintItem(" Press any key to close the windows!"); });
  Guarded(c, [&] { c.SetTextColor(console::Colour::kLightGrey); });
  Guarded(c, [&] { console::WaitForKey(c); });
}

}  // namespace app
