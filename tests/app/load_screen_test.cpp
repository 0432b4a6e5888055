// What the window shows while a table loads: the progress lines, the comma notice, the title and
// its pause, the typed name opened by its UTF-8 form, the notices of refused tables, and the close
// button during a load.
#include "app/load_screen.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"
#include "fftable/table_loader.h"
#include "fftable/table_writer.h"
#include "runtime/errors.h"
#include "support/screen_text.h"
#include "support/scripted_platform.h"
#include "support/table_options.h"
#include "support/temp_folder.h"

namespace app {
namespace {

using fftable::Damage;
using fftable::DecimalMark;
using fftable::LoadOutcome;
using fftable::LoadResult;
using fftable::WriterOptions;

using test_support::WithDamage;
using test_support::WithDecimal;

// Row `row` (from 1) of a screen given as text or colour rows.
std::string Row(const std::string& rows, int row) {
  std::size_t at = 0;
  for (int r = 1; r < row; ++r) at = rows.find('\n', at) + 1;
  return rows.substr(at, rows.find('\n', at) - at);
}

// A pattern with a different gain, exact in two decimals, for every direction.
double Distinct(int theta, int azimuth) { return ((theta * 7 + azimuth * 13) % 1999 - 999) / 4.0; }

class LoadScreenTest : public ::testing::Test {
 protected:
  LoadResult LoadText(const std::string& text, const std::string& name = "table.txt") {
    return Load(folder.Write(name, text));
  }
  LoadResult Load(const std::string& path) { return LoadWithProgress(console, loader, path, table); }

  test_support::TempFolder folder;
  console::KeyQueue keys;
  test_support::ScriptedPlatform platform{keys};
  console::Console console{platform, keys};
  fftable::TableLoader loader;
  fftable::FFTable table;
};

TEST_F(LoadScreenTest, TheScreenTitleAndPauseOfALoad) {
  console.PrintItem(" Enter FFTab's file name  _ _ _ .txt");
  console.PrintText("? table.txt", console::EndLine::kYes);
  const std::string path =
      folder.Write("table.txt", fftable::TableText(Distinct, WithDecimal(DecimalMark::kCommaColumn33)));
  const std::uint64_t start_ms = platform.now_ms;
  ASSERT_EQ(LoadOutcome::kLoaded, Load(path).outcome);

  EXPECT_EQ(
      " Enter FFTab's file name  _ _ _ .txt? table.txt\n"
      "\n"
      " Extracting the 65,341 Tot_dB values from the FF Table,\n"
      " looking at any possible comma and computing\n"
      " the 65,341 elements for the double integration,\n"
      " please, wait ...\n"
      "\n"
      "\n"
      " Replacing commas by dots, please wait a little more!\n"
      "\n"
      " theta = 180 degrees ...\n"
      " theta = 135 degrees ...\n"
      " theta =  90 degrees ...\n"
      " theta =  45 degrees ...\n"
      " theta =  30 degrees ...\n" +
          std::string(10, '\n'),
      test_support::ScreenText(console.View()));
  const std::string colours = test_support::ScreenColours(console.View());
  EXPECT_EQ(std::string(53, '9'), Row(colours, 9)) << colours;
  EXPECT_EQ(std::string(55, '7'), Row(colours, 3)) << colours;
  EXPECT_EQ(std::string(24, '7'), Row(colours, 11)) << colours;
  EXPECT_EQ(7, console.ForegroundColour());

  ASSERT_EQ(1U, platform.titles.size());
  EXPECT_EQ("Quorvel_skyNoise9 v1.57" + std::string(9, ' ') + "FFTab: " + path, platform.titles[0]);
  EXPECT_EQ(LoadTitle(path), platform.titles[0]);
  EXPECT_EQ(start_ms, platform.title_times_ms[0]);  // the title first, then the pause
  EXPECT_EQ(start_ms + 2000, platform.now_ms);
  EXPECT_TRUE(platform.beep_times_ms.empty());
}

// The comma notice comes once, and only when the first data line has a decimal comma.
TEST_F(LoadScreenTest, TheCommaNoticeComesOnceForACommaInTheFirstDataLine) {
  std::string mixed = fftable::TableText(Distinct, WithDecimal(DecimalMark::kCommaColumn33));
  const std::size_t line_13 = [&] {
    std::size_t at = 0;
    for (int i = 1; i < 13; ++i) at = mixed.find("\r\n", at) + 2;
    return at;
  }();
  const std::string point_line = fftable::DataLine(180, 0, Distinct(180, 0), DecimalMark::kPoint);
  mixed.replace(line_13, point_line.size(), point_line);

  struct Case {
    const char* name;
    std::string text;
    bool notice;
  };
  const Case cases[] = {
      {"commas in column 33", fftable::TableText(Distinct, WithDecimal(DecimalMark::kCommaColumn33)), true},
      {"commas in column 30", fftable::TableText(Distinct, WithDecimal(DecimalMark::kCommaColumn30)), true},
      {"a point first, commas after", mixed, false},
  };
  for (const Case& c : cases) {
    console.ClearScreen();
    ASSERT_EQ(LoadOutcome::kLoaded, LoadText(c.text).outcome) << c.name;
    const std::string screen = test_support::ScreenText(console.View());
    int notices = 0;
    for (std::size_t at = 0; (at = screen.find(" Replacing commas by dots", at)) != std::string::npos; ++at) ++notices;
    EXPECT_EQ(c.notice ? 1 : 0, notices) << c.name << "\n" << screen;
  }
}

// The typed name is code page 437; the file system knows the same characters as UTF-8.
TEST_F(LoadScreenTest, OpensATypedNameByItsUtf8Form) {
  folder.Write(
      "t\xc3\xa4"
      "ble.txt",
      fftable::TableText(Distinct, {}));
  const std::string typed = folder.Path(
      "t\x84"
      "ble.txt");
  ASSERT_EQ(LoadOutcome::kLoaded, Load(typed).outcome);
  EXPECT_EQ("Quorvel_skyNoise9 v1.57" + std::string(9, ' ') + "FFTab: " + typed, platform.titles.back());
}

// Each refusal of the loader's own tests has its notice; only a file that passed the test pass
// has put its name in the title.
TEST_F(LoadScreenTest, RefusedTablesAndTheirNotices) {
  const std::vector<std::string> layout = {
      " The FF Table file is not in accordance with the right format",
      " (due to wrong number of lines and/or wrong content of lines",
      " and/or not organized as Azimuth slices).",
  };
  const std::vector<std::string> resolution = {" The FF Table must be of 1 deg. resolution but is not!"};
  const std::vector<std::string> line_count = {
      " The FF Table file is not in accordance with the right format",
      " (number of lines and/or content of lines).",
  };
  struct Case {
    const char* name;
    WriterOptions options;
    std::vector<std::string> notice;
    std::size_t titles;
  };
  const Case cases[] = {
      {"azimuth in lower case", WithDamage(Damage::kLowerCaseHeader), layout, 0},
      {"azimuth fields 0 and 2", WithDamage(Damage::kAzimuthStep2), resolution, 0},
      {"last line begins with a blank", WithDamage(Damage::kBadLastLine), line_count, 1},
      {"a data line short, trailing lines after", WithDamage(Damage::kDropLine, 40'000, 3), line_count, 1},
  };
  for (const Case& c : cases) {
    platform.titles.clear();
    const LoadResult result = LoadText(fftable::TableText(Distinct, c.options));
    EXPECT_EQ(LoadOutcome::kRejected, result.outcome) << c.name;
    EXPECT_EQ(c.notice, RejectionNotice(result.failure.fault)) << c.name;
    EXPECT_EQ(c.titles, platform.titles.size()) << c.name;
  }
  EXPECT_EQ(layout, LayoutNotice());
  EXPECT_EQ(resolution, ResolutionNotice());
  EXPECT_EQ(line_count, LineCountNotice());
  EXPECT_EQ(std::vector<std::string>{" The FF Table file has not been found!"}, NotFoundNotice());
}

TEST_F(LoadScreenTest, TheCloseButtonEndsTheWaitForAFifoWriter) {
  const std::string fifo = folder.Path("fifo");
  ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
  platform.close_after_checks = 10;
  EXPECT_THROW(Load(fifo), runtime::ProgramEnd);
  EXPECT_EQ(fftable::kStepOpen, loader.FFTabStep());
}

// An endless stream named as the table: the reader goes on in its fixed buffer, and the close
// button ends the program during the read.
TEST_F(LoadScreenTest, TheCloseButtonEndsAnEndlessRead) {
  platform.close_after_checks = 20'000;  // about 1.3 GB of zeros
  EXPECT_THROW(Load("/dev/zero"), runtime::ProgramEnd);
  EXPECT_GE(platform.close_checks, 20'000);
  EXPECT_EQ(fftable::kStepOpen, loader.FFTabStep());
}

}  // namespace
}  // namespace app
