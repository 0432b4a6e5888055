#include "console/tone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace console {
namespace {

TEST(BeepTone, IsATriangleOfTheRightPitchCutAtItsLastUpwardZeroCrossing) {
  const std::vector<std::int16_t> tone = MakeBeepTone();
  ASSERT_EQ(tone.size() % 2, 0u);
  const std::size_t frames = tone.size() / 2;
  std::vector<int> left(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    ASSERT_EQ(tone[2 * i], tone[2 * i + 1]) << "both channels alike, frame " << i;
    left[i] = tone[2 * i];
  }

  // 0.2 s is 8,820 frames and 156.8 periods; the cut keeps 156 whole periods.
  const double period_frames = kToneSampleRate / kToneFrequencyHz;
  EXPECT_LE(frames, 8820u);
  EXPECT_NEAR(static_cast<double>(frames), 156 * period_frames, 1.0);

  // Starts at zero going up and ends just before an upward crossing.
  EXPECT_EQ(left.front(), 0);
  EXPECT_GT(left[1], 0);
  EXPECT_LT(left.back(), 0);
  EXPECT_GT(left.back(), -32767 * 4 / period_frames - 1) << "the last sample is the one just below zero";

  // Full volume: the samples nearest the peaks lie within half a step of the full scale.
  const double slope = 4 * 32767.0 / period_frames;
  EXPECT_GE(*std::max_element(left.begin(), left.end()), 32767 - slope / 2);
  EXPECT_LE(*std::min_element(left.begin(), left.end()), -32767 + slope / 2);

  // A triangle: the slope is the same size everywhere except at the peaks.
  int corners = 0;
  for (std::size_t i = 1; i < frames; ++i)
    if (std::abs(std::abs(left[i] - left[i - 1]) - slope) > 2.0) ++corners;
  EXPECT_LE(corners, 2 * 156 + 1);

  // The pitch: one upward zero crossing per period.
  int crossings = 0;
  for (std::size_t i = 1; i < frames; ++i)
    if (left[i - 1] < 0 && left[i] >= 0) ++crossings;
  EXPECT_EQ(crossings, 155) << "156 periods, the first starting at frame 0";
}

}  // namespace
}  // namespace console
