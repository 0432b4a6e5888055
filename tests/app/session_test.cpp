// Whole sessions through real table files: temperatures once, a table, its results, a key, the
// next table with the same temperatures; damaged tables and computation errors in between.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/load_screen.h"
#include "console/console.h"
#include "fftable/table_loader.h"
#include "fftable/table_writer.h"
#include "support/screen_text.h"
#include "support/session.h"
#include "support/temp_folder.h"

namespace {

using test_support::ScreenColours;
using test_support::ScreenText;

// A whole screen written in the test as a block: the text after the opening line break.
std::string Block(const char* text) { return std::string(text + 1); }

class WholeSession : public ::testing::Test, public test_support::Session {
 protected:
  static fftable::Pattern ZenithCap(double gain_dbi) {
    fftable::Pattern cap;
    cap.kind = fftable::PatternKind::kZenithCap;
    cap.gain_dbi = gain_dbi;
    cap.cap_half_angle_deg = 45.0;
    return cap;
  }

  static void Write(const std::string& name, const fftable::Pattern& pattern, fftable::WriterOptions options = {}) {
    fftable::WriteTableFile(name, fftable::PatternGain(pattern), options);
  }

 private:
  test_support::TempFolder folder_;
  test_support::WorkingFolder working_{folder_.Root()};
};

TEST_F(WholeSession, TwoTablesWithTheSameTemperatures) {
  Write("iso.txt", fftable::Pattern{});
  Write("cap.txt", ZenithCap(5.0));

  platform.Type("10\r290\riso.txt\r");
  Shot();  // the loader's lines, while the results are not yet shown: never waited for
  // The results screen of the isotropic table waits for its key.
  platform.Type(" ");
  Shot();  // the file-name prompt again, at row 1
  platform.Type("cap.txt\r");
  Shot();  // the results of the second table
  platform.Type(" ");
  RunToEnd();

  ASSERT_EQ(shots.size(), 3U);
  EXPECT_EQ(ScreenText(shots[0]), Block(R"(
 Average Gain (AG, caution: rounded display!) = 1.000 (/) = -0.00 dBi
 Max Gain = + 0.00 dBi at azimuth =   0 degree(s) and elevation =   0 degree(s)
  T_sky =        10.00 K                               T_earth =       290.00 K
 Alpha (deg.)  T_pattern (K)   T_loss (K)   T_total (K)     G/Ta (dB)
       0              150.00      +  0.01        150.00       -21.761
       5              150.00      +  0.01        150.00       -21.761
      10              150.00      +  0.01        150.00       -21.761
      15              150.00      +  0.01        150.00       -21.761
      20              150.00      +  0.01        150.00       -21.761
      25              150.00      +  0.01        150.00       -21.761
      30              150.00      +  0.01        150.00       -21.761
      35              150.00      +  0.01        150.00       -21.761
      40              150.00      +  0.01        150.00       -21.761
      45              150.00      +  0.01        150.00       -21.761
      50              150.00      +  0.01        150.00       -21.761
      55              150.00      +  0.01        150.00       -21.761
      60              150.00      +  0.01        150.00       -21.761
      65              150.00      +  0.01        150.00       -21.761
      70              150.00      +  0.01        150.00       -21.761
      75              150.00      +  0.01        150.00       -21.761
      80              150.00      +  0.01        150.00       -21.761
      85              150.00      +  0.01        150.00       -21.761
      90              150.00      +  0.01        150.00       -21.761

 Press any key to continue
)"));
  EXPECT_EQ(shots[0].RowColours(1).substr(0, 69), std::string(69, 'f'));
  EXPECT_EQ(shots[0].RowColours(3).substr(0, 79), std::string(79, '9'));
  EXPECT_EQ(shots[0].RowColours(11).substr(0, 69), std::string(69, 'c')) << "the Alpha 30 row";
  EXPECT_EQ(shots[0].RowColours(10).substr(0, 69), std::string(69, 'e'));
  EXPECT_EQ(shots[0].RowColours(12).substr(0, 69), std::string(69, 'e'));
  EXPECT_EQ(shots[0].RowColours(25).substr(0, 26), std::string(26, '9'));

  EXPECT_EQ(ScreenText(shots[1]), Block(R"(
 Close Quorvel_skyNoise9 by clicking (x) in frame or
 Enter FFTab's file name  _ _ _ .txt?
)") + std::string(23, '\n'));

  // The second table is computed with the temperatures of the start.
  EXPECT_EQ(shots[2].RowText(3), shots[0].RowText(3));
  EXPECT_EQ(shots[2].RowText(5).substr(0, 69), "       0               10.00      +323.30        157.60       -16.976");
  EXPECT_EQ(shots[2].RowText(23).substr(0, 69),
            "      90              150.00      +323.30        223.80       -18.499");
  ASSERT_GE(platform.titles.size(), 3U);
  EXPECT_EQ(platform.titles.back(), app::LoadTitle("cap.txt"));
  EXPECT_EQ(platform.titles[1], app::LoadTitle("iso.txt"));
}

TEST_F(WholeSession, TableEndingInsideItsSlicesGivesTheFormatNoticeAndTheCycleGoesOn) {
  fftable::WriterOptions short_table;
  short_table.damage = fftable::Damage::kTruncate;
  short_table.damage_line = 65892;  // one line short of the table
  Write("short.txt", fftable::Pattern{}, short_table);
  Write("iso.txt", fftable::Pattern{});

  platform.Type("0\r0\rshort.txt\r");
  Shot();  // the notice waits
  platform.Type(" ");
  Shot();  // the file-name prompt
  platform.Type("iso.txt\r");
  Shot();  // its results: the same temperatures of 0 K
  platform.Type(" ");
  RunToEnd();

  ASSERT_EQ(shots.size(), 3U);
  // The notice's last lines scroll the banner off the print area; row 25 stays empty.
  EXPECT_EQ(ScreenText(shots[0]), "\n" + Block(R"(
 Enter   Sky Temperature (K)? 0
         Sky Temperature (K)= 0
 Enter Earth Temperature (K)? 0
       Earth Temperature (K)= 0

 Close Quorvel_skyNoise9 by clicking (x) in frame or
 Enter FFTab's file name  _ _ _ .txt? short.txt

 Extracting the 65,341 Tot_dB values from the FF Table,
 looking at any possible comma and computing
 the 65,341 elements for the double integration,
 please, wait ...

 theta = 180 degrees ...
 theta = 135 degrees ...
 theta =  90 degrees ...
 theta =  45 degrees ...
 theta =  30 degrees ...

 The FF Table file is not in accordance with the right format
 (number of lines and/or content of lines).
)") + "\n Press any key to continue!\n\n");
  EXPECT_EQ(state->loader.FFTabStep(), 130);
  EXPECT_EQ(platform.titles.back(), app::LoadTitle("iso.txt"));
  EXPECT_EQ(shots[1].RowText(1).substr(0, 6), " Close");
  EXPECT_EQ(shots[2].RowText(3).substr(0, 30), "  T_sky =         0.00 K      ");
}

TEST_F(WholeSession, LogarithmOfANegativeTotalTemperatureIsFatalBelowTheRowsShown) {
  Write("cap10.txt", ZenithCap(10.0));

  platform.Type("10\r290\rcap10.txt\r");
  Shot();  // the fatal notice waits for its key
  platform.Type(" ");
  Shot();  // never reached
  RunToEnd();

  ASSERT_EQ(shots.size(), 1U);
  const console::Screen& screen = shots[0];
  EXPECT_EQ(screen.RowText(4).substr(0, 13), " Alpha (deg.)");
  EXPECT_EQ(screen.RowText(5).substr(0, 16), "Error 5 at line ") << "no row was printed for Alpha 0";
  EXPECT_EQ(screen.RowColours(5).substr(0, 5), "ccccc");
  EXPECT_EQ(screen.RowText(7).substr(0, 36), " Press any key to close the windows!");
  EXPECT_EQ(screen.RowText(1).substr(0, 53), " Average Gain (AG, caution: rounded display!) = 1.495");
  EXPECT_EQ(screen.RowColours(1).substr(0, 5), "ddddd") << "AG above 1";
}

}  // namespace
