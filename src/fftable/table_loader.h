// LoadFFTab: tests the named far-field table, then reads it once into the table arrays and
// finds the maximum gain.
//
// The test pass looks at the first 14 lines ("Azimuth" in line 11, a 1-degree step between the
// azimuth fields of lines 13 and 14); the file is then reopened after a 2-second pause with the
// name in the window title, and its 181 slices are read with progress lines. A file the
// loader's own tests refuse comes back as kRejected with the notice lines for the dialogue to
// show. Failed file operations raise numbered run-time errors, with FFTabStep telling the
// error trap which reading step failed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "fftable/ff_table.h"
#include "fftable/power_cache.h"
#include "fftable/table_reader.h"

namespace fftable {

enum class LoadOutcome { kLoaded, kRejected };

struct LoadResult {
  LoadOutcome outcome;
  std::vector<std::string> notice;  // the rejection notice's lines when rejected
};

// Values of FFTabStep.
enum TableStep : int {
  kStepOpen = 20,           // the opens, the test pass and the preamble
  kStepFirstHeader = 100,   // the first header line of a slice
  kStepSecondHeader = 110,
  kStepThirdHeader = 120,
  kStepDataLine = 130,
};

// The loader's own rejection notices.
std::vector<std::string> LayoutNotice();
std::vector<std::string> ResolutionNotice();
std::vector<std::string> LineCountNotice();

// The window title during and after a load: the product and version, nine blanks, the name.
std::string LoadTitle(std::string_view ffTabName);

class TableLoader {
 public:
  LoadResult LoadFFTab(console::Console& console, std::string_view ffTabName, FFTable& table);

  // 0 until the first load; never reset.
  int FFTabStep() const { return step_; }
  // The table file stays open when a load ends early, until the next load starts.
  bool TableFileOpen() const { return file_.IsOpen(); }

 private:
  void ReadOrRaise(TableLine& line, std::source_location where = std::source_location::current());

  TableFile file_;
  TableLine line_;
  PowerCache powers_;
  int step_ = 0;
};

}  // namespace fftable
