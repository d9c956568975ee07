/*
 * Checks the histogram builder and its helpers against reference counts and small hand-made
 * histograms. Reference bin lists are read from a text fixture and compared with histograms of a
 * colour photo per channel and of a grey photo. Rectangles, splitting over threads, summary
 * statistics, remapping through a lookup table and the clip-level search are each checked on small
 * inputs. Bad formats and channels must raise with exact messages.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/Histogram.h"
#include "processing/tone/ToneFixtures.h"
#include "support/ErrorMessage.h"

namespace pixtrel {
namespace {

// Gives one vector of counts per text line. The cases below expect five lines in their own order:
// blue, green, red and all bytes of the colour photo, then the grey photo. An unreadable file
// yields no lines, which the size assertion catches.
std::vector<std::vector<uint64_t>> BincountReferences() {
  std::ifstream in(testing::ToneData("histograms.txt"));
  std::vector<std::vector<uint64_t>> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(testing::Numbers(line));
  return lines;
}

std::vector<uint64_t> Bins(const THistogram& histogram) { return {histogram.Bins.begin(), histogram.Bins.end()}; }

TEST(Histogram, EqualsNumpyBincountOnRealPhotos) {
  const auto references = BincountReferences();
  ASSERT_EQ(references.size(), 5u);
  const TLinearBitmap rose = testing::RosePhoto(), gray = testing::GrayPhoto();
  ASSERT_EQ(gray.PixelFormat(), TPixelFormat::Indexed8);
  const std::vector<std::pair<const TLinearBitmap*, int32_t>> cases = {{&rose, kChannelBlue},
                                                                       {&rose, kChannelGreen},
                                                                       {&rose, kChannelRed},
                                                                       {&rose, kChannelAllBytes},
                                                                       {&gray, kChannelAllBytes}};
  // The case index is also the index of the reference line, so the case order must follow the
  // fixture's line order.
  for (size_t i = 0; i < cases.size(); ++i) {
    THistogram histogram;
    BuildHistogram(histogram, *cases[i].first, cases[i].second);
    EXPECT_EQ(Bins(histogram), references[i]) << "case " << i;
    // Total must equal the number of counted samples: one per pixel for a single channel, one per
    // byte for all bytes.
    uint64_t sum = 0;
    for (uint64_t bin : references[i]) sum += bin;
    EXPECT_EQ(histogram.Total, sum) << "case " << i;
  }
  // An 8-bit image counts its one byte whatever channel is asked for.
  THistogram green;
  BuildHistogram(green, gray, kChannelGreen);
  EXPECT_EQ(Bins(green), references[4]);
}

TEST(Histogram, RectanglesAreClippedAndAnEmptyClipCountsNothing) {
  const TLinearBitmap rose = testing::RosePhoto();
  THistogram inside, whole;
  // The expected counts are taken over the clipped area, x 60 to 69 and y 40 to 45, reading byte 2
  // of each BGR pixel as red.
  HistogramOfRect(inside, rose, {60, 40, 200, 200}, kChannelRed);  // 10 x 6 after clipping
  EXPECT_EQ(inside.Total, 60u);
  uint64_t expected[256] = {};
  for (int32_t y = 40; y < 46; ++y)
    for (int32_t x = 60; x < 70; ++x) ++expected[rose.PixelAddress(x, y)[2]];
  for (size_t level = 0; level < 256; ++level) EXPECT_EQ(inside.Bins[level], expected[level]) << level;
  // This rectangle lies wholly right of the image, so nothing is left after clipping.
  HistogramOfRect(whole, rose, {100, 0, 120, 10}, kChannelRed);
  EXPECT_EQ(whole.Total, 0u);
  EXPECT_EQ(UsedLevels(whole), 0);
}

TEST(Histogram, SplitOverThreadsCountsTheSameAsOneThread) {
  // Large enough to be split (several blocks), with a stripe pattern that differs per row.
  TLinearBitmap image(1500, 900, TPixelFormat::Bgr24);
  for (int32_t y = 0; y < image.Height(); ++y)
    for (int32_t x = 0; x < image.Width() * 3; ++x) image.Row(y)[x] = static_cast<uint8_t>((x * 7 + y * 13) ^ (y >> 3));
  // Each channel is counted once on one processor and once on eight. Each override lasts only
  // inside its braces. Totals are 1500 × 900 = 1,350,000 for green and three times that for all
  // bytes.
  for (int32_t channel : {kChannelGreen, kChannelAllBytes}) {
    THistogram single, split;
    {
      ProcessorCountOverride one(1);
      BuildHistogram(single, image, channel);
    }
    {
      ProcessorCountOverride many(8);
      BuildHistogram(split, image, channel);
    }
    EXPECT_EQ(Bins(single), Bins(split)) << channel;
    EXPECT_EQ(single.Total, uint64_t{1500} * 900 * (channel == kChannelAllBytes ? 3 : 1));
  }
}

TEST(Histogram, StatisticsModeAndSums) {
  // The pairs are level and count: 3 at 10, 1 at 20, 3 at 30, seven samples. Mean is (30 + 20 +
  // 90) / 7 = 20. Squared distances sum to 300 + 0 + 300 = 600, divided by 7 before the root.
  THistogram histogram = testing::HistogramOf({{10, 3}, {20, 1}, {30, 3}});
  const THistogramStats stats = HistogramStats(histogram);
  EXPECT_EQ(stats.Min, 10);
  EXPECT_EQ(stats.Max, 30);
  EXPECT_DOUBLE_EQ(stats.Mean, 20.0);
  EXPECT_NEAR(stats.Deviation, std::sqrt(600.0 / 7), 1e-12);
  EXPECT_EQ(HistogramMode(histogram), 10);  // the first of the largest
  EXPECT_EQ(HistogramMax(histogram), 3u);
  EXPECT_EQ(UsedLevels(histogram), 3);
  // Levels 15 to 400 take in 20 and 30, giving 1 + 3 = 4, with a bound past 255 accepted. A range
  // whose end lies below its start counts nothing.
  EXPECT_EQ(HistogramSum(histogram, 15, 400), 4u);
  EXPECT_EQ(HistogramSum(histogram, 30, 10), 0u);
  const THistogramStats empty = HistogramStats(THistogram{});
  EXPECT_EQ(empty.Min, 0);
  EXPECT_EQ(empty.Max, 0);
  EXPECT_EQ(empty.Mean, 0);
  EXPECT_EQ(empty.Deviation, 0);

  TLut halve;
  // Halving sends 10, 20 and 30 to 5, 10 and 15; the counts move with them and the total stays 7.
  for (size_t i = 0; i < 256; ++i) halve[i] = static_cast<uint8_t>(i / 2);
  RemapHistogram(histogram, halve);
  EXPECT_EQ(histogram.Bins[5], 3u);
  EXPECT_EQ(histogram.Bins[10], 1u);
  EXPECT_EQ(histogram.Bins[15], 3u);
  EXPECT_EQ(histogram.Total, 7u);
}

TEST(Histogram, ClipLevelsAndItsFallback) {
  const THistogram histogram = testing::HistogramOf({{10, 5}, {20, 100}, {200, 100}, {250, 5}});
  // Total is 210. From the dark end, level 10 holds 5, which does not exceed 5, and 20 brings 105,
  // so black is 20. White is found the same way from 255. With 4, level 10 already exceeds it.
  TClipLevels levels = ClipLevels(histogram, 5);  // 5 pixels at each end are not "exceeding"
  EXPECT_EQ(levels.Black, 20);
  EXPECT_EQ(levels.White, 200);
  levels = ClipLevels(histogram, 4);
  EXPECT_EQ(levels.Black, 10);
  EXPECT_EQ(levels.White, 250);
  // Never exceeded (empty histogram, or a count as large as the total) and a single level.
  const THistogram single = testing::HistogramOf({{128, 1000}});
  // Black 0 and white 255 come back when no level exceeds the count: an empty histogram, or 210
  // against a total of 210. They also come back when both ends fall on one level, here 128.
  for (const auto& [hist, count] :
       std::vector<std::pair<THistogram, double>>{{THistogram{}, 0}, {histogram, 210}, {single, 0.1}}) {
    levels = ClipLevels(hist, count);
    EXPECT_EQ(levels.Black, 0);
    EXPECT_EQ(levels.White, 255);
  }
}

TEST(Histogram, BadFormatOrChannelIsRefused) {
  THistogram histogram;
  TLinearBitmap gray16(4, 4, TPixelFormat::Gray16);
  EXPECT_EQ(testing::MessageOf<ELinearBitmap>([&] { BuildHistogram(histogram, gray16, kChannelAllBytes); }),
            "Unsupported pixel format");
  TLinearBitmap color(4, 4, TPixelFormat::Bgr24);
  EXPECT_EQ(testing::MessageOf([&] { BuildHistogram(histogram, color, 4); }), "Invalid channel");
}

}  // namespace
}  // namespace pixtrel
