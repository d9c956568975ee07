// The Wiener doubling against a numpy transcription of its passes
// (tests/data/mapfilters/make_references.py) and its small cases.
#include "maps/interpolation/WienerDouble.h"

#include <gtest/gtest.h>

#include "base/multicore/MultiCoreProcessing.h"
#include "maps/MapTestSupport.h"
#include "maps/filters/MapReferences.h"

namespace pixtrel {
namespace {

using testing::FloatMapOf;
using testing::LoadMapReference;
using testing::MaxDifference;
using testing::SameElements;

TEST(WienerDouble, MatchesNumpyTranscription) {
  for (const char* name : {"random", "smooth"}) {
    const TFloatMap source = LoadMapReference(std::string("wiener_") + name + "_source.map");
    for (int32_t order : {4, 6}) {
      SCOPED_TRACE(std::string(name) + " M=" + std::to_string(order));
      TFloatMap doubled;
      TFloatMap input = source;
      WienerDouble(input, order, &doubled);
      EXPECT_TRUE(SameElements(input, source)) << "the source is unchanged when Dest is given";
      EXPECT_LE(MaxDifference(doubled,
                              LoadMapReference("wiener_" + std::string(name) + "_" + std::to_string(order) + ".map")),
                1e-9);
      for (int32_t y = 0; y < source.Height(); ++y)
        for (int32_t x = 0; x < source.Width(); ++x) ASSERT_EQ(doubled.ElementAt(2 * x, 2 * y), source.ElementAt(x, y));
    }
  }
}

TEST(WienerDouble, ConstantAndTwoByTwo) {
  TFloatMap constant(5, 3);
  constant.Fill(7.25);
  WienerDouble(constant, 4);
  ASSERT_EQ(constant.Width(), 10);
  ASSERT_EQ(constant.Height(), 6);
  for (int32_t i = 0; i < constant.Count(); ++i) EXPECT_EQ(constant.Elements()[i], 7.25);

  // No window fits: every new sample is a neighbour mean; the last row and column repeat.
  TFloatMap small = FloatMapOf(2, 2, {0, 100, 40, 20});
  WienerDouble(small, 4);
  const TFloatMap expected = FloatMapOf(4, 4,
                                        {0, 50, 100, 100,  //
                                         20, 40, 60, 60,   //
                                         40, 30, 20, 20,   //
                                         40, 30, 20, 20});
  EXPECT_TRUE(SameElements(small, expected));
}

TEST(WienerDouble, WeightsAllClampedAwayKeepTheNeighbourMean) {
  // Columns alternate 11, -9: every fit of a diagonal sample predicts with negative weights,
  // all clamped to 0. The sample is then the mean of its neighbours (1), not 0.
  TFloatMap source(16, 16);
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 16; ++x) source.ElementAt(x, y) = x % 2 == 0 ? 11 : -9;
  WienerDouble(source, 4);
  for (int32_t y = 1; y < 30; y += 2)
    for (int32_t x = 1; x < 30; x += 2) EXPECT_EQ(source.ElementAt(x, y), 1) << x << "," << y;
}

TEST(WienerDouble, OneAndTwoThreadsAgree) {
  // 70 rows: several blocks of at least 16 source rows on two processors.
  TFloatMap source(40, 70);
  for (int32_t i = 0; i < source.Count(); ++i) source.Elements()[i] = (i * 7919) % 1013 + 0.5 * (i % 40);
  // An odd window size too: its positions must still read only source samples.
  for (int32_t order : {4, 5}) {
    TFloatMap one;
    {
      ProcessorCountOverride single(1);
      WienerDouble(source, order, &one);
    }
    ProcessorCountOverride two(2);
    TFloatMap many;
    WienerDouble(source, order, &many);
    EXPECT_TRUE(SameElements(one, many)) << order;
  }
}

}  // namespace
}  // namespace pixtrel
