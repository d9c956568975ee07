#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>

#include "base/Exceptions.h"
#include "image/Histogram.h"
#include "processing/tone/CurveMap.h"
#include "processing/tone/ToneAnalysis.h"
#include "processing/tone/ToneFixtures.h"
#include "processing/tone/ToneMaps.h"
#include "support/ErrorMessage.h"

namespace pixtrel {
namespace {

using testing::LutFrom;
using testing::Numbers;

// generators.txt: "name:256 entries" per line, from an independent numpy transcription.
std::map<std::string, TLut> GeneratorReferences() {
  std::ifstream in(testing::ToneData("generators.txt"));
  std::map<std::string, TLut> references;
  for (std::string line; std::getline(in, line);) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::vector<uint64_t> values = Numbers(line.substr(colon + 1));
    EXPECT_EQ(values.size(), 256u) << line.substr(0, colon);
    references[line.substr(0, colon)] = LutFrom(values);
  }
  return references;
}

THistogram RoseGreenHistogram() {
  THistogram histogram;
  BuildHistogram(histogram, testing::RosePhoto(), kChannelGreen);
  return histogram;
}

// Almost every pixel black: the equaliser's d reaches 255 and is taken as 127.
THistogram SpikeHistogram() { return testing::HistogramOf({{0, 1000}, {200, 1}}); }

TLut Fresh(std::function<void(TLut&)> generate) {
  TLut lut;
  lut.fill(77);  // a generator must not leave this anywhere it is meant to write
  generate(lut);
  return lut;
}

TEST(ToneMaps, GeneratorsEqualTheFormulasTranscribedIndependently) {
  const std::map<std::string, TLut> references = GeneratorReferences();
  const THistogram rose = RoseGreenHistogram(), spike = SpikeHistogram();
  const std::vector<std::pair<std::string, std::function<void(TLut&)>>> cases = {
      {"levels 0 255", [](TLut& t) { LevelsMap(t, 0, 255); }},
      {"levels -127 255", [](TLut& t) { LevelsMap(t, -127, 255); }},
      {"levels 30 200", [](TLut& t) { LevelsMap(t, 30, 200); }},
      {"levels 0 382", [](TLut& t) { LevelsMap(t, 0, 382); }},
      {"levels 100 50", [](TLut& t) { LevelsMap(t, 100, 50); }},
      {"gamma 1", [](TLut& t) { GammaMap(t, 1); }},
      {"gamma 2.2", [](TLut& t) { GammaMap(t, 2.2); }},
      {"gamma 0.45", [](TLut& t) { GammaMap(t, 0.45); }},
      {"threshold 127", [](TLut& t) { ThresholdMap(t, 127); }},
      {"threshold -10", [](TLut& t) { ThresholdMap(t, -10); }},
      {"equalize rose-green 256", [&](TLut& t) { EqualizeMap(t, rose, 256); }},
      {"equalize rose-green 5", [&](TLut& t) { EqualizeMap(t, rose, 5); }},
      {"equalize spike 256", [&](TLut& t) { EqualizeMap(t, spike, 256); }},
      {"quantize 2", [](TLut& t) { QuantizeMap(t, 2); }},
      {"quantize 7", [](TLut& t) { QuantizeMap(t, 7); }},
      {"quantize 256", [](TLut& t) { QuantizeMap(t, 256); }},
      {"zero-point 0", [](TLut& t) { ZeroPointMap(t, 0); }},
      {"zero-point 255", [](TLut& t) { ZeroPointMap(t, 255); }},
      {"zero-point 100", [](TLut& t) { ZeroPointMap(t, 100); }},
      {"brightness-contrast 0 0", [](TLut& t) { BrightnessContrastMap(t, 0, 0); }},
      {"brightness-contrast 40 -30", [](TLut& t) { BrightnessContrastMap(t, 40, -30); }},
      {"brightness-contrast -20 100", [](TLut& t) { BrightnessContrastMap(t, -20, 100); }},
      {"curve 2",
       [](TLut& t) {
         IdentityMap(t), CurveMap(t, std::vector<TControlPoint>{{0, 30}, {255, 200}});
       }},
      {"curve 3",
       [](TLut& t) {
         IdentityMap(t), CurveMap(t, std::vector<TControlPoint>{{0, 0}, {128, 200}, {255, 255}});
       }},
      {"curve 4",
       [](TLut& t) {
         IdentityMap(t), CurveMap(t, std::vector<TControlPoint>{{0, 0}, {85, 40}, {170, 215}, {255, 255}});
       }},
      {"curve 6",
       [](TLut& t) {
         IdentityMap(t);
         CurveMap(t, std::vector<TControlPoint>{{0, 255}, {40, 180}, {90, 120}, {150, 130}, {210, 40}, {255, 0}});
       }},
  };
  ASSERT_EQ(references.size(), cases.size());
  for (const auto& [name, generate] : cases) {
    ASSERT_TRUE(references.count(name)) << name;
    EXPECT_EQ(Fresh(generate), references.at(name)) << name;
  }
}

TEST(ToneMaps, SpotValuesOfTheFormulas) {
  TLut lut;
  LevelsMap(lut, -127, 255);
  EXPECT_EQ(lut[0], 85);  // round(127 * 255 / 382)
  QuantizeMap(lut, 2);
  EXPECT_EQ(lut[127], 0);
  EXPECT_EQ(lut[128], 255);
  ZeroPointMap(lut, 255);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(lut[i], 255 - i);
  // White <= Black: the white fill wins, a step at White.
  LevelsMap(lut, 100, 50);
  EXPECT_EQ(lut[49], 0);
  EXPECT_EQ(lut[50], 255);
}

TEST(ToneMaps, DegenerateInputsGiveTheIdentity) {
  TLut identity;
  IdentityMap(identity);
  const THistogram empty;
  const std::vector<std::pair<std::string, std::function<void(TLut&)>>> cases = {
      {"equalize empty", [&](TLut& t) { EqualizeMap(t, empty, 256); }},
      {"equalize one level", [](TLut& t) { EqualizeMap(t, SpikeHistogram(), 1); }},
      {"quantize one level", [](TLut& t) { QuantizeMap(t, 1); }},
      {"quantize zero levels", [](TLut& t) { QuantizeMap(t, 0); }},
  };
  for (const auto& [name, generate] : cases) EXPECT_EQ(Fresh(generate), identity) << name;
}

TEST(ToneMaps, GammaMustBePositiveAndFinite) {
  TLut lut;
  for (double gamma : {0.0, -1.0, std::nan(""), double{INFINITY}})
    EXPECT_EQ(testing::MessageOf<EInvalidOp>([&] { GammaMap(lut, gamma); }), "Invalid floating point operation")
        << gamma;
}

TEST(CurveMap, ShortPointListsStayInsideTheirPoints) {
  // One point writes its entry only; no points write nothing.
  TLut lut = Fresh([](TLut& t) { CurveMap(t, std::vector<TControlPoint>{{10, 300}}); });
  for (int i = 0; i < 256; ++i) EXPECT_EQ(lut[i], i == 10 ? 255 : 77) << i;
  lut = Fresh([](TLut& t) { CurveMap(t, std::span<const TControlPoint>{}); });
  for (int i = 0; i < 256; ++i) EXPECT_EQ(lut[i], 77);
  // Two points are a straight line: every entry reached, within a rounding step of the line.
  lut = Fresh([](TLut& t) { CurveMap(t, std::vector<TControlPoint>{{0, 255}, {255, 0}}); });
  for (int i = 0; i < 256; ++i) EXPECT_NEAR(lut[i], 255 - i, 1) << i;
  // Three points are a parabola, not two straight pieces: halfway to the middle point the
  // quadratic gives about 118 where a line would give 100.
  lut = Fresh([](TLut& t) { CurveMap(t, std::vector<TControlPoint>{{0, 0}, {128, 200}, {255, 255}}); });
  EXPECT_NEAR(lut[64], 118, 1);
  EXPECT_EQ(lut[128], 200);
}

TEST(CurveMap, PointsOutsideTheTableOnlyWriteWhatLiesInside) {
  // The brightness/contrast curve starts left of 0 and ends right of 255.
  const auto points = BrightnessContrastPoints(50, 0);
  EXPECT_LT(points.front().X, 0);
  TLut lut;
  BrightnessContrastMap(lut, 50, 0);
  EXPECT_NEAR(lut[0], 50, 2);
  EXPECT_EQ(lut[255], 255);
  for (int i = 1; i < 256; ++i) EXPECT_GE(lut[i], lut[i - 1]) << i;
}

TEST(ToneMaps, SmoothingRunsInPlaceAndLinesAreDrawnBetweenPositions) {
  // Smoothing reads the entry it has just written: a step at 127 becomes 63, 207, 243, 252 and
  // then settles at 254 (a copy-based smoothing would give 191 at 128 and 255 from 130 on).
  TLut step;
  ThresholdMap(step, 127);
  SmoothMap(step);
  EXPECT_EQ(step[126], 0);
  EXPECT_EQ((std::array<int, 5>{step[127], step[128], step[129], step[130], step[131]}),
            (std::array<int, 5>{63, 207, 243, 252, 254}));
  EXPECT_EQ(step[254], 254);
  EXPECT_EQ(step[255], 255);

  TLut lut;
  IdentityMap(lut);
  DrawMapLine(lut, 20, 100, 10, 200);  // either direction
  EXPECT_EQ((std::array<int, 4>{lut[9], lut[10], lut[15], lut[20]}), (std::array<int, 4>{9, 200, 150, 100}));
  EXPECT_EQ(lut[21], 21);
  DrawMapLine(lut, 40, 7, 40, 90);  // one entry
  EXPECT_EQ(lut[40], 90);
  DrawMapLine(lut, 250, 255, 300, 400);  // beyond the table: clipped and clamped
  EXPECT_EQ(lut[255], 255);
  EXPECT_EQ(lut[249], 249);
}

TEST(ToneAnalysis, BestGammaAndBestThreshold) {
  // Levels spread as a gamma-0.8 ramp of a uniform image: the cumulative share at level L is
  // about (L/255)^0.8, so the equalising table is close to the gamma-1.25 table.
  THistogram histogram;
  TLut darkening;
  GammaMap(darkening, 0.8);
  for (size_t v = 0; v < 256; ++v) {
    histogram.Bins[darkening[v]] += 100;
    histogram.Total += 100;
  }
  EXPECT_NEAR(BestGamma(histogram), 1.25, 0.05);

  const THistogram twoPeaks = testing::HistogramOf({{40, 500}, {50, 500}, {200, 500}, {210, 500}});
  const int32_t split = BestThreshold(twoPeaks);
  EXPECT_GE(split, 50);
  EXPECT_LT(split, 200);
  EXPECT_EQ(BestThreshold(twoPeaks, 10, 11), 127);  // no split between neighbours
}

}  // namespace
}  // namespace pixtrel
