// The recursive filters and envelopes against direct numpy transcriptions
// (tests/data/mapfilters/make_references.py) for every direction and strength.
#include "maps/filters/RecursiveFilters.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "base/multicore/MultiCoreProcessing.h"
#include "maps/filters/Envelopes.h"
#include "maps/filters/MapReferences.h"
#include "maps/filters/RecursiveCheckpoints.h"

namespace pixtrel {
namespace {

using testing::LoadMapReference;
using testing::MaxDifference;
using testing::SameElements;
using testing::StackedBlock;

// Three strengths per direction; the reference files stack results direction by direction, then
// strength by strength, so block 4 is direction 1 at 3.0 and block 7 is direction 2 at 3.0.
constexpr std::array<double, 3> kStrengths = {0.5, 3.0, 40.0};
// The direction values given to the filters; 3 lies outside them and selects nothing, as a later
// test checks.
constexpr std::array<int32_t, 3> kDirections = {0, 1, 2};

// One signature for every filter, so a single helper runs all of them on either map type.
template <typename TMap>
using TFilter = std::function<void(TMap&, int32_t direction, double x)>;

// Every (direction, strength) block of a stacked reference against Filter applied to the source.
// Doubles agree to 1e-12 (absolute, values up to a few hundred), singles exactly.
template <typename TMap>
void ExpectMatchesReference(const std::string& referenceName, const TFilter<TMap>& filter, double tolerance) {
  // Each block is as tall as the source, so StackedBlock copies from row block x Height onward.
  const TMap source = LoadMapReference<TMap>("filter_source.map");
  const TMap reference = LoadMapReference<TMap>(referenceName);
  int32_t block = 0;
  for (int32_t direction : kDirections) {
    for (double x : kStrengths) {
      SCOPED_TRACE(referenceName + " direction " + std::to_string(direction) + " x " + std::to_string(x));
      // A fresh copy for each case, since every filter works in place.
      TMap result = source;
      filter(result, direction, x);
      const TMap expected = StackedBlock(reference, block++, source.Height());
      // A tolerance of 0 demands identical elements; on failure the largest difference is still
      // reported.
      if (tolerance == 0)
        EXPECT_TRUE(SameElements(result, expected)) << "max difference " << MaxDifference(result, expected);
      else
        EXPECT_LE(MaxDifference(result, expected), tolerance);
    }
  }
}

TEST(RecursiveFilters, MatchNumpyTranscriptions) {
  // Double maps are held to 1e-12, while single-precision maps must match bit for bit.
  ExpectMatchesReference<TFloatMap>(
      "smooth64.map", [](TFloatMap& m, int32_t d, double x) { Smooth(m, d, x); }, 1e-12);
  ExpectMatchesReference<TFloatMap32>(
      "smooth32.map", [](TFloatMap32& m, int32_t d, double x) { Smooth(m, d, x); }, 0);
  ExpectMatchesReference<TFloatMap>(
      "highpass64.map", [](TFloatMap& m, int32_t d, double x) { HighPass(m, d, nullptr, nullptr, x); }, 1e-12);
  ExpectMatchesReference<TFloatMap>(
      "edges64.map", [](TFloatMap& m, int32_t d, double x) { EdgeMagnitude(m, d, nullptr, nullptr, x); }, 1e-12);
  ExpectMatchesReference<TFloatMap32>(
      "edges32.map", [](TFloatMap32& m, int32_t d, double x) { EdgeMagnitude(m, d, nullptr, nullptr, x); }, 0);
  ExpectMatchesReference<TFloatMap32>(
      "upper32.map", [](TFloatMap32& m, int32_t d, double x) { UpperEnvelope(m, d, x); }, 0);
  ExpectMatchesReference<TFloatMap32>(
      "lower32.map", [](TFloatMap32& m, int32_t d, double x) { LowerEnvelope(m, d, x); }, 0);
}

TEST(RecursiveFilters, WeightedEnvelopesMatchNumpyTranscriptions) {
  const auto source = LoadMapReference<TFloatMap32>("filter_source.map");
  const auto weights = LoadMapReference<TFloatMap32>("envelope_weights.map");
  // Weighted envelopes take no direction, so their references stack one block per strength.
  for (const auto& [name, envelope] : {std::pair{"upper_weighted32.map", &UpperEnvelopeWeighted},
                                       std::pair{"lower_weighted32.map", &LowerEnvelopeWeighted}}) {
    const auto reference = LoadMapReference<TFloatMap32>(name);
    for (size_t i = 0; i < kStrengths.size(); ++i) {
      SCOPED_TRACE(std::string(name) + " x " + std::to_string(kStrengths[i]));
      TFloatMap32 result = source;
      envelope(result, weights, kStrengths[i]);
      EXPECT_TRUE(SameElements(result, StackedBlock(reference, static_cast<int32_t>(i), source.Height())));
    }
  }
  // A 3 x 3 weights map does not fit the source and must throw ELinearBitmap.
  TFloatMap32 wrongSize(3, 3);
  TFloatMap32 map = source;
  EXPECT_THROW(LowerEnvelopeWeighted(map, wrongSize, 1), ELinearBitmap);
}

TEST(RecursiveFilters, SeparateResultMapsHoldRowsAndColumns) {
  const auto source = LoadMapReference<TFloatMap>("filter_source.map");
  // Blocks 4 and 7 hold direction 1 and direction 2 at strength 3.0, the references for the
  // separate row and column results.
  const auto rowsReference = StackedBlock(LoadMapReference<TFloatMap>("highpass64.map"), 4, source.Height());
  const auto columnsReference = StackedBlock(LoadMapReference<TFloatMap>("highpass64.map"), 7, source.Height());
  TFloatMap map = source;
  TFloatMap rows;
  TFloatMap columns;
  // With direction 0 and both result maps given, the row part goes to rows and the column part to
  // columns.
  HighPass(map, 0, &rows, &columns, 3.0);
  EXPECT_TRUE(SameElements(map, source)) << "the map is only read when result maps are given";
  EXPECT_LE(MaxDifference(rows, rowsReference), 1e-12);
  EXPECT_LE(MaxDifference(columns, columnsReference), 1e-12);
  // The map may be its own result.
  HighPass(map, 1, &map, nullptr, 3.0);
  EXPECT_LE(MaxDifference(map, rowsReference), 1e-12);
  TFloatMap edges = source;
  // EdgeMagnitude with the map as its own result matches the plain direction 1 result, block 4 of
  // edges64.
  EdgeMagnitude(edges, 1, &edges, nullptr, 3.0);
  EXPECT_LE(MaxDifference(edges, StackedBlock(LoadMapReference<TFloatMap>("edges64.map"), 4, source.Height())), 1e-12);
}

TEST(RecursiveFilters, NoStrengthAndConstantMaps) {
  const auto source = LoadMapReference<TFloatMap>("filter_source.map");
  // A direction outside 0 ... 2 selects no axis and leaves the map as it is.
  TFloatMap unknownDirection = source;
  HighPass(unknownDirection, 3, nullptr, nullptr, 3);
  Smooth(unknownDirection, 3, 3);
  EXPECT_TRUE(SameElements(unknownDirection, source));
  // At a strength of 0 or below, smoothing leaves the map unchanged, while high-pass and edge
  // magnitude give 0 everywhere.
  for (double x : {0.0, -2.0}) {
    TFloatMap smoothed = source;
    Smooth(smoothed, 0, x);
    EXPECT_TRUE(SameElements(smoothed, source));
    TFloatMap high = source;
    HighPass(high, 0, nullptr, nullptr, x);
    TFloatMap edges = source;
    EdgeMagnitude(edges, 2, nullptr, nullptr, x);
    for (int32_t i = 0; i < source.Count(); ++i) {
      EXPECT_EQ(high.Elements()[i], 0.0);
      EXPECT_EQ(edges.Elements()[i], 0.0);
    }
  }
  TFloatMap constant(9, 7);
  constant.Fill(42.5);
  for (int32_t direction : kDirections) {
    TFloatMap smoothed = constant;
    // Smoothing a constant map keeps it constant, and its high-pass is 0, up to rounding.
    Smooth(smoothed, direction, 40);
    EXPECT_LE(MaxDifference(smoothed, constant), 1e-12);
    TFloatMap high = constant;
    HighPass(high, direction, nullptr, nullptr, 3);
    for (int32_t i = 0; i < high.Count(); ++i) EXPECT_NEAR(high.Elements()[i], 0.0, 1e-12);
  }
}

TEST(RecursiveFilters, OneAndTwoThreadsAgree) {
  // Tall enough for several row blocks and several column bands.
  TFloatMap source(301, 157);
  for (int32_t i = 0; i < source.Count(); ++i) source.Elements()[i] = (i * 7919) % 1013 * 0.25;
  TFloatMap32 source32;
  source32.Assign(source);
  // Runs every filter once under the current thread count, including a single-precision envelope.
  auto runAll = [&] {
    std::array<TFloatMap, 3> results = {source, source, source};
    Smooth(results[0], 0, 3);
    HighPass(results[1], 0, nullptr, nullptr, 3);
    EdgeMagnitude(results[2], 0, nullptr, nullptr, 3);
    TFloatMap32 envelope = source32;
    UpperEnvelope(envelope, 0, 3);
    return std::pair{results, envelope};
  };
  std::pair<std::array<TFloatMap, 3>, TFloatMap32> one;
  {
    ProcessorCountOverride single(1);
    one = runAll();
  }
  ProcessorCountOverride two(2);
  const auto many = runAll();
  // The two-thread results must equal the single-thread ones bit for bit.
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(SameElements(one.first[i], many.first[i])) << i;
  EXPECT_TRUE(SameElements(one.second, many.second));
}

// The sharpen filter takes the high-pass straight from its 8-bit planes: it must be the sum of
// the row and column high-passes of the map of those bytes exactly, for widths and heights that
// leave bands of columns or rows part-filled, for heights of several bands of checkpoint rows
// (the column results are computed again from stored states, band by band), and for padded rows.
TEST(RecursiveFilters, HighPassSumIsTheHighPassOfItsMap) {
  struct TShape {
    int32_t width, height, stride;
  };
  for (const TShape shape : {TShape{37, 19, 40}, TShape{1, 5, 1}, TShape{5, 1, 5}, TShape{16, 33, 16},
                             TShape{21, 3 * kCheckpointRows + 7, 24}, TShape{19, 2 * kCheckpointRows, 19},
                             TShape{3, kCheckpointRows + 1, 3}}) {
    SCOPED_TRACE(std::to_string(shape.width) + " x " + std::to_string(shape.height));
    // Filled with 0xEE so the padding bytes past the width hold a nonzero value that must not
    // reach the result.
    std::vector<uint8_t> pixels(static_cast<size_t>(shape.stride) * shape.height, 0xEE);
    TFloatMap map(shape.width, shape.height);
    for (int32_t y = 0; y < shape.height; ++y) {
      for (int32_t x = 0; x < shape.width; ++x) {
        // Values are taken mod 251, so they fit in a byte, and the byte plane and the double map
        // hold the same numbers.
        const auto value = static_cast<uint8_t>((x * 7919 + y * 104729) % 251);
        pixels[static_cast<size_t>(y) * shape.stride + x] = value;
        map.ElementAt(x, y) = value;
      }
    }
    // Strength 0 is included; the expected result is built the same way for every strength.
    for (const double x : {0.0, 0.7, 6.0}) {
      // The separate row and column results come from the general two-axis path.
      TFloatMap source = map, rows, columns;
      // kBothDirections with both result maps gives the row and column high-passes separately, and
      // their sum is the expected value.
      HighPass(source, kBothDirections, &rows, &columns, x);
      TFloatMap expected(shape.width, shape.height);
      for (int32_t i = 0; i < expected.Count(); ++i)
        expected.Elements()[i] = rows.Elements()[i] + columns.Elements()[i];
      TFloatMap result;
      // Reads shape.height rows of shape.width bytes each, placed shape.stride apart; the result
      // must equal the sum exactly.
      HighPassSum(pixels.data(), shape.stride, shape.width, shape.height, x, result);
      EXPECT_TRUE(SameElements(result, expected))
          << "x " << x << ", max difference " << MaxDifference(result, expected);
    }
  }
}

}  // namespace
}  // namespace pixtrel
