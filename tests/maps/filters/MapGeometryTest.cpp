// Median, tiling and bilinear resizing of double maps, against scipy references
// (tests/data/mapfilters/make_references.py).
#include <gtest/gtest.h>

#include "base/multicore/MultiCoreProcessing.h"
#include "maps/MapTestSupport.h"
#include "maps/filters/MapMedian.h"
#include "maps/filters/MapReferences.h"
#include "maps/filters/MapResize.h"

namespace pixtrel {
namespace {

using testing::FloatMapOf;
using testing::LoadMapReference;
using testing::MaxDifference;
using testing::SameElements;

TEST(MapMedian, InteriorEqualsScipyForOddAndEvenWindows) {
  const auto source = LoadMapReference("median_source.map");
  for (int32_t w : {2, 3, 4, 5}) {
    SCOPED_TRACE(w);
    const auto reference = LoadMapReference("median_" + std::to_string(w) + ".map");
    TFloatMap result = source;
    MedianFilter(result, w);
    // Where the whole window lies inside the map (scipy pads the border instead of clipping).
    for (int32_t y = w / 2; y + (w - w / 2 - 1) < source.Height(); ++y)
      for (int32_t x = w / 2; x + (w - w / 2 - 1) < source.Width(); ++x)
        EXPECT_EQ(result.ElementAt(x, y), reference.ElementAt(x, y)) << x << "," << y;
    EXPECT_LT(result.ElementAt(8, 6), 1.0) << "the outlier is gone";
  }
}

TEST(MapMedian, ClippedWindowTakesTheUpperMedian) {
  // At the corner a 3 x 3 window holds 4 values {1, 2, 5, 6}: rank 2 is 5.
  TFloatMap map = FloatMapOf(3, 3, {1, 2, 3, 5, 6, 7, 9, 9, 9});
  MedianFilter(map, 3);
  EXPECT_EQ(map.ElementAt(0, 0), 5);
  EXPECT_EQ(map.ElementAt(1, 1), 6);
  // NaN orders after every number instead of breaking the selection.
  TFloatMap withNaN = FloatMapOf(3, 1, {NAN, 1, 2});
  MedianFilter(withNaN, 3);
  EXPECT_EQ(withNaN.ElementAt(1, 0), 2);
  EXPECT_EQ(withNaN.ElementAt(2, 0), 2);
}

TEST(MapTile, TwoByTwoRepeatsTheMapAndRefusesHugeSizes) {
  TFloatMap map = FloatMapOf(3, 2, {1, 2, 3, 4, 5, 6});
  TFloatMap tiled;
  Tile(map, 2, 2, &tiled);
  ASSERT_EQ(tiled.Width(), 6);
  ASSERT_EQ(tiled.Height(), 4);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 6; ++x) EXPECT_EQ(tiled.ElementAt(x, y), map.ElementAt(x % 3, y % 2));
  Tile(map, 3, 1);
  EXPECT_EQ(map.Width(), 9);
  EXPECT_EQ(map.ElementAt(8, 1), 6);
  // 3 x 2^30 columns would wrap a 32-bit width.
  TFloatMap small = FloatMapOf(3, 1, {1, 2, 3});
  EXPECT_THROW(Tile(small, 1 << 30, 1), ELinearBitmap);
  EXPECT_THROW(Tile(small, -1, 1), ELinearBitmap);
  EXPECT_EQ(small.Width(), 3) << "a refused tiling leaves the map";
}

TEST(MapResize, EqualsScipyMapCoordinatesAtOurPositions) {
  // Sizes as in make_references.py: growing, shrinking by more and less than half, to 1 x 1,
  // from one row and from one column.
  const int32_t sizes[][2] = {{30, 20}, {12, 9}, {5, 4}, {1, 1}, {17, 26}, {3, 13}, {25, 3}, {4, 20}};
  for (int32_t i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    TFloatMap source = LoadMapReference("resize_" + std::to_string(i) + "_source.map");
    const auto reference = LoadMapReference("resize_" + std::to_string(i) + "_result.map");
    TFloatMap result;
    ResizeBilinear(source, sizes[i][0], sizes[i][1], &result);
    EXPECT_LE(MaxDifference(result, reference), 1e-12);
    ResizeBilinear(source, sizes[i][0], sizes[i][1]);
    EXPECT_TRUE(SameElements(source, result)) << "in place and into Dest agree";
  }
}

TEST(MapResize, SamplePositionsOfSmallCases) {
  TFloatMap two = FloatMapOf(2, 1, {10, 20});
  ResizeBilinear(two, 3, 1);
  EXPECT_EQ(two.ElementAt(0, 0), 10);
  EXPECT_EQ(two.ElementAt(1, 0), 15);
  EXPECT_EQ(two.ElementAt(2, 0), 20);
  TFloatMap four = FloatMapOf(4, 1, {0, 10, 20, 30});
  ResizeBilinear(four, 1, 1);
  EXPECT_EQ(four.ElementAt(0, 0), 5) << "a width of 1 samples at 0.5";
  TFloatMap empty;
  EXPECT_THROW(ResizeBilinear(empty, 3, 3), ELinearBitmap);
}

TEST(MapResize, OneAndTwoThreadsAgree) {
  TFloatMap source = testing::FloatMapOf(7, 5, std::vector<double>(35, 0));
  for (int32_t i = 0; i < 35; ++i) source.Elements()[i] = (i * 37) % 11;
  TFloatMap one;
  {
    ProcessorCountOverride single(1);
    ResizeBilinear(source, 301, 203, &one);
  }
  ProcessorCountOverride two(2);
  TFloatMap many;
  ResizeBilinear(source, 301, 203, &many);
  EXPECT_TRUE(SameElements(one, many));
}

}  // namespace
}  // namespace pixtrel
