// The table's layout, pinned against a table's first lines and data lines written out by hand,
// as a producer writes them: a change to table_layout.h that moves a line or a column the
// loader and both writers rely on fails here.
#include "fftable/table_layout.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "fftable/table_format.h"

namespace fftable {
namespace {

// The first 14 lines of a table, the test pass's lines.
constexpr std::array<std::string_view, 14> kHead = {
    " A far-field table written by hand",
    " (preamble line 2)",
    " (preamble line 3)",
    " (preamble line 4)",
    " (preamble line 5)",
    " (preamble line 6)",
    " (preamble line 7)",
    " (preamble line 8)",
    " (preamble line 9)",
    " Theta = 180 deg (elevation -90 deg)",
    "Azimuth Theta   Vert.    Hor.    Total   Phase.V  Phase.H",
    " deg.   deg.    dBi     dBi      dBi      deg.     deg.",
    "  0 180.0   -3.01   -3.01      0.00     0.00     0.00",
    "  1 180.0   -3.01   -3.01     -1.25     0.00     0.00",
};

TEST(TableLayout, LinesOfTheTableWrittenByHand) {
  EXPECT_EQ(9, kPreambleLines);
  EXPECT_EQ(3, kSliceHeaderLines);
  EXPECT_EQ(364, kSliceLines);
  EXPECT_EQ(181, kSlices);
  EXPECT_EQ(65'893, kTableLines);
  EXPECT_EQ(kHead.size(), static_cast<std::size_t>(kTestPassLines));

  // Line 11 heads the first slice; lines 13 and 14 are its first two data lines.
  EXPECT_EQ(11, kHeadingLine);
  EXPECT_TRUE(BeginsWith(kHead[kHeadingLine - 1], kHeadingWord));
  EXPECT_EQ(SliceLineNumber(kFirstTheta) + kSliceHeadingLine - 1, kHeadingLine);
  EXPECT_TRUE(kHead[SliceLineNumber(kFirstTheta) - 1].starts_with(" Theta = 180"));
  EXPECT_EQ(13, kFirstDataLine);
  EXPECT_EQ(14, kSecondDataLine);
  EXPECT_EQ(0.0F, AzimuthField(kHead[kFirstDataLine - 1]));
  EXPECT_EQ(1.0F, AzimuthField(kHead[kSecondDataLine - 1]));
  EXPECT_EQ(0.0, ReadTotDb(TotDbField(kHead[kFirstDataLine - 1])));
  EXPECT_EQ(-1.25, ReadTotDb(TotDbField(kHead[kSecondDataLine - 1])));

  // The slices run from theta 180 down to 0, each its 3 header lines, then azimuth 0 to 360.
  struct Case {
    int theta;
    int azimuth;
    int line;
  };
  const Case cases[] = {
      {180, 0, 13}, {180, 1, 14}, {180, 360, 373}, {179, 0, 377}, {90, 0, 32'773}, {0, 0, 65'533}, {0, 360, 65'893},
  };
  for (const Case& c : cases) EXPECT_EQ(c.line, DataLineNumber(c.theta, c.azimuth)) << c.theta << " " << c.azimuth;
  EXPECT_EQ(374, SliceLineNumber(179));
  EXPECT_EQ("360", kLastLineWord);
}

// Data lines written out by hand, a ruler above them: the azimuth in columns 1-3, the gain
// field in 26-35, a decimal comma in column 33 (full field) or 30 (short field, the line
// ending at 32).
TEST(TableLayout, ColumnsOfDataLinesWrittenByHand) {
  EXPECT_EQ(3, kAzimuthWidth);
  EXPECT_EQ(26, kGainFirstColumn);
  EXPECT_EQ(35, kGainLastColumn);
  EXPECT_EQ(32, kShortGainLastColumn);
  EXPECT_EQ(33, kCommaColumn);
  EXPECT_EQ(30, kShortCommaColumn);
  EXPECT_EQ(35u, kKeptColumns);
  EXPECT_EQ("columns 26-35", GainColumnsWords());

  struct Case {
    std::string_view line;
    std::string_view field;  // columns 26-35
    int comma_column;        // 0: none
    double gain;
    float azimuth;
  };
  //  ruler:         1         2         3
  //        1234567890123456789012345678901234567890
  const Case cases[] = {
      {"360   0.0   -3.01   -3.01    -12.34     0.00     0.00", "    -12.34", 0, -12.34, 360.0F},
      {" 45  90.0   -3,01   -3,01    -12,34     0,00     0,00", "    -12,34", 33, -12.34, 45.0F},
      {"  7 180.0   -3,01   -3,01 -12,34", " -12,34", 30, -12.34, 7.0F},
      {"  7 180.0   -3.01   -3.01 -12.34", " -12.34", 0, -12.34, 7.0F},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.field, c.line.substr(ColumnIndex(kGainFirstColumn), kGainWidth)) << c.line;
    EXPECT_EQ(c.field, TotDbField(c.line)) << c.line;
    const int comma = CommaPosition(TotDbField(c.line));
    EXPECT_EQ(c.comma_column == 0 ? 0 : GainFieldPosition(c.comma_column), comma) << c.line;
    if (c.comma_column != 0) {
      EXPECT_EQ(',', c.line[ColumnIndex(c.comma_column)]) << c.line;
      EXPECT_TRUE(IsDecimalCommaPosition(comma)) << c.line;
    }
    std::array<char, 16> storage{};
    EXPECT_EQ(c.gain, ReadTotDb(DecimalPointField(TotDbField(c.line), comma, storage))) << c.line;
    EXPECT_EQ(c.azimuth, AzimuthField(c.line)) << c.line;
    long hundredths = 0;
    bool decimal_comma = false;
    if (c.field.size() == static_cast<std::size_t>(kShortGainWidth)) {
      EXPECT_EQ(static_cast<std::size_t>(kShortGainLastColumn), c.line.size()) << c.line;
      EXPECT_FALSE(ReadFixedGain(c.line, hundredths, decimal_comma)) << c.line;
    } else {
      // The shortcut reads the full field by the same columns.
      ASSERT_TRUE(ReadFixedGain(c.line, hundredths, decimal_comma)) << c.line;
      EXPECT_EQ(-1234, hundredths) << c.line;
      EXPECT_EQ(c.comma_column == kCommaColumn, decimal_comma) << c.line;
    }
  }
}

}  // namespace
}  // namespace fftable
