// Both table writers (the generator's table_writer and the importer's converted table) against
// the layout header and the loader: every line where table_layout.h puts it, and every gain read
// back by the loader exactly. A writer and the loader that drift apart fail here.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "fftable/ff_table.h"
#include "fftable/table_format.h"
#include "fftable/table_layout.h"
#include "fftable/table_loader.h"
#include "fftable/table_writer.h"
#include "import/converted_table.h"
#include "import/table_decimals.h"
#include "support/temp_folder.h"

namespace {

using fftable::DirectionIndex;

// A different gain, in whole hundredths of a dB, in nearly every direction; azimuth 360 is
// azimuth 0 again.
long Hundredths(int theta, int azimuth) { return (theta * 997 + (azimuth % 360) * 131) % 20'000 - 15'000; }

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

struct Written {
  std::string name;
  std::string text;
};

std::vector<Written> BothWriters() {
  std::vector<Written> written;
  const fftable::GainFunction gain = [](int theta, int azimuth) {
    return static_cast<double>(Hundredths(theta, azimuth)) / 100.0;
  };
  for (const auto& [name, mark] : std::vector<std::pair<std::string, fftable::DecimalMark>>{
           {"table_writer, point", fftable::DecimalMark::kPoint},
           {"table_writer, short point", fftable::DecimalMark::kPointShort},
           {"table_writer, comma in column 30", fftable::DecimalMark::kCommaColumn30},
           {"table_writer, comma in column 33", fftable::DecimalMark::kCommaColumn33}}) {
    fftable::WriterOptions options;
    options.line_end = fftable::LineEnd::kLf;
    options.decimal = mark;
    written.push_back({name, fftable::TableText(gain, options)});
  }
  importer::ImportedPattern pattern;
  pattern.format = "xnec2c-csv";
  pattern.quantity = "gain column 'gain_total'";
  pattern.source_grid = "theta 0..180 step 1, phi 0..359 step 1";
  pattern.tot_db.assign(fftable::kDirections + 1, 0.0);
  for (int theta = 0; theta <= 180; ++theta)
    for (int azimuth = 0; azimuth <= 360; ++azimuth)
      pattern.tot_db[DirectionIndex(azimuth, theta)] = importer::CentsValue(Hundredths(theta, azimuth));
  written.push_back({"converted_table", importer::ConvertedTableText(pattern, "export.csv")});
  return written;
}

TEST(TableWriters, LayTheTableOutAsTheLayoutSays) {
  for (const Written& w : BothWriters()) {
    const std::vector<std::string_view> lines = Lines(w.text);
    ASSERT_EQ(static_cast<std::size_t>(fftable::kTableLines), lines.size()) << w.name;
    const auto line = [&](int number) { return lines[static_cast<std::size_t>(number - 1)]; };
    EXPECT_TRUE(fftable::BeginsWith(line(fftable::kHeadingLine), fftable::kHeadingWord)) << w.name;
    EXPECT_TRUE(fftable::BeginsWith(line(fftable::kTableLines), fftable::kLastLineWord)) << w.name;
    int misplaced = 0;
    for (int theta = fftable::kFirstTheta; theta >= 0; --theta) {
      const int heading = fftable::SliceLineNumber(theta) + fftable::kSliceHeadingLine - 1;
      misplaced += !fftable::BeginsWith(line(heading), fftable::kHeadingWord);
      for (int azimuth = 0; azimuth <= fftable::kLastAzimuth; ++azimuth) {
        const std::string_view data = line(fftable::DataLineNumber(theta, azimuth));
        const std::string_view field = fftable::TotDbField(data);
        std::array<char, 16> storage{};
        const double tot_db =
            fftable::ReadTotDb(fftable::DecimalPointField(field, fftable::CommaPosition(field), storage));
        misplaced += fftable::AzimuthField(data) != static_cast<float>(azimuth) ||
                     tot_db != static_cast<double>(Hundredths(theta, azimuth)) / 100.0;
      }
    }
    EXPECT_EQ(0, misplaced) << w.name;
  }
}

TEST(TableWriters, TheLoaderReadsBackEveryGain) {
  test_support::TempFolder folder;
  for (const Written& w : BothWriters()) {
    const std::string path = folder.Write("table.txt", w.text);
    for (const fftable::Passes passes : {fftable::Passes::kReopen, fftable::Passes::kOnce}) {
      fftable::FFTable table;
      fftable::TableLoader loader;
      fftable::LoadObserver quiet;
      const fftable::LoadResult result = loader.LoadFFTab(
          path, table, quiet, [] {}, passes);
      ASSERT_EQ(fftable::LoadOutcome::kLoaded, result.outcome) << w.name;
      EXPECT_EQ(fftable::kTableLines, loader.LinesRead()) << w.name;
      int different = 0;
      for (int theta = 0; theta <= 180; ++theta)
        for (int azimuth = 0; azimuth <= 360; ++azimuth)
          different +=
              table.Tot_dB[DirectionIndex(azimuth, theta)] != static_cast<double>(Hundredths(theta, azimuth)) / 100.0;
      EXPECT_EQ(0, different) << w.name;
    }
  }
}

}  // namespace
