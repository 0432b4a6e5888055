// The error trap as one table: every numbered error the program raises, taken at every value the
// loader's step marker can hold, and what the window then shows. The step is reached by a real
// load that stops there; the error is then handed to the trap.
#include "app/error_trap.h"

#include <gtest/gtest.h>

#include <array>
#include <source_location>
#include <string>
#include <vector>

#include "app/run_state.h"
#include "fftable/table_loader.h"
#include "fftable/table_writer.h"
#include "runtime/errors.h"
#include "support/screen_text.h"
#include "support/session.h"
#include "support/temp_folder.h"

namespace app {
namespace {

using test_support::ScreenColours;
using test_support::ScreenText;

using test_support::Rows;

// What the window shows for an error: the not-found notice, the format notice (both followed by
// the file-name prompt), or the fatal notice that ends the run.
enum class Shown { kNotFound, kFormat, kFatal };

// The values of the step marker, in the order of a table row's columns.
constexpr std::array<int, 6> kSteps = {fftable::kStepNone,         fftable::kStepOpen,        fftable::kStepFirstHeader,
                                       fftable::kStepSecondHeader, fftable::kStepThirdHeader, fftable::kStepDataLine};

class ErrorTrapTable : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto truncated = [&](const std::string& name, int lines) {
      fftable::WriterOptions options;
      options.damage = fftable::Damage::kTruncate;
      options.damage_line = lines;
      return folder.Write(name, fftable::TableText([](int, int) { return 0.0; }, options));
    };
    // A file that stops a load at each step with error 62 (a missing file stops it at step 20).
    paths = {"",
             folder.Path("missing.txt"),
             truncated("at100.txt", 373),
             truncated("at110.txt", 374),
             truncated("at120.txt", 375),
             truncated("at130.txt", 14)};
  }

  // Leaves the loader's step marker at `step` by a load that fails there.
  static void ReachStep(RunState& state, const std::string& path, int step) {
    if (step != fftable::kStepNone) {
      fftable::LoadObserver quiet;
      EXPECT_THROW(state.loader.LoadFFTab(path, state.table, quiet, [] {}), runtime::RuntimeError);
    }
    ASSERT_EQ(step, state.loader.FFTabStep());
  }

  test_support::TempFolder folder;
  std::array<std::string, kSteps.size()> paths;
};

TEST_F(ErrorTrapTable, EveryErrorAtEveryStep) {
  constexpr Shown F = Shown::kFatal;
  constexpr Shown N = Shown::kNotFound;
  constexpr Shown L = Shown::kFormat;
  struct Case {
    const char* name;
    runtime::ErrorNumber number;
    std::array<Shown, kSteps.size()> shown;  // at steps 0, 20, 100, 110, 120, 130
  };
  const Case cases[] = {
      {"illegal function call", runtime::kIllegalFunctionCall, {F, F, F, F, F, F}},
      {"overflow", runtime::kOverflow, {F, F, F, F, F, F}},
      {"subscript out of range", runtime::kSubscriptOutOfRange, {F, F, F, F, F, F}},
      {"file not found", runtime::kFileNotFound, {F, N, F, F, F, F}},
      {"input past end of file", runtime::kInputPastEndOfFile, {F, F, L, L, L, L}},
      {"device unavailable", runtime::kDeviceUnavailable, {F, F, F, F, F, F}},
      {"permission denied", runtime::kPermissionDenied, {F, N, F, F, F, F}},
      {"path/file access error", runtime::kPathFileAccessError, {F, F, F, F, F, F}},
      {"path not found", runtime::kPathNotFound, {F, N, F, F, F, F}},
  };
  const std::vector<std::string> not_found = {" The FF Table file has not been found!"};
  const std::vector<std::string> format = {" The FF Table file is not in accordance with the right format",
                                           " (number of lines and/or content of lines)."};

  for (const Case& c : cases) {
    for (std::size_t column = 0; column < kSteps.size(); ++column) {
      const int step = kSteps[column];
      const Shown shown = c.shown[column];
      SCOPED_TRACE(testing::Message() << c.name << " (" << c.number << ") at step " << step);
      const TrapCase expected_case = shown == Shown::kNotFound ? TrapCase::kNotFound
                                     : shown == Shown::kFormat ? TrapCase::kFormat
                                                               : TrapCase::kFatal;
      EXPECT_EQ(expected_case, ClassifyError(c.number, static_cast<fftable::FFTabStepValue>(step)));

      test_support::Session run;
      ReachStep(*run.state, paths[column], step);
      run.Shot();  // the notice, waiting for its key
      run.platform.Type("k");
      const runtime::RuntimeError error(c.number, std::source_location::current());
      ErrorTrap trap(run.console, *run.state);
      bool ended = false;
      try {
        trap.Take(error);
      } catch (const runtime::ProgramEnd&) {
        ended = true;
      }

      ASSERT_EQ(1U, run.shots.size());
      const console::Screen& notice = run.shots[0];
      if (shown == Shown::kFatal) {
        // Printed where the cursor stood, with no beep; the run ends after the key.
        const std::string error_row = "Error " + std::to_string(c.number) + " at line " + std::to_string(error.Line());
        EXPECT_EQ(Rows({error_row, "", " Press any key to close the windows!"}), ScreenText(notice));
        EXPECT_EQ(error_row + " ", notice.RowText(1).substr(0, error_row.size() + 1)) << "one blank ends the row";
        EXPECT_EQ(Rows({std::string(error_row.size(), 'c'), "", std::string(36, '9')}), ScreenColours(notice));
        EXPECT_TRUE(run.platform.beep_times_ms.empty());
        EXPECT_TRUE(ended);
      } else {
        // A rejection notice; the trap returns to the file-name prompt on a cleared screen.
        const std::vector<std::string>& lines = shown == Shown::kNotFound ? not_found : format;
        std::vector<std::string> text = {""};
        std::vector<std::string> colours = {""};
        for (const std::string& line : lines) {
          text.push_back(line);
          colours.push_back(std::string(line.size(), 'c'));
        }
        text.insert(text.end(), {"", " Press any key to continue!"});
        colours.insert(colours.end(), {"", std::string(27, '9')});
        EXPECT_EQ(Rows(text), ScreenText(notice));
        EXPECT_EQ(Rows(colours), ScreenColours(notice));
        EXPECT_EQ(1U, run.platform.beep_times_ms.size());
        EXPECT_FALSE(ended);
        EXPECT_EQ(Rows({}), ScreenText(run.console.View()));
        EXPECT_EQ(step, run.state->loader.FFTabStep()) << "the trap does not reset the step";
      }
    }
  }
}

}  // namespace
}  // namespace app
