/*
 * Tests the restoration parameter sweeps. A radius sweep spreads a model's own field evenly
 * between two ends, with titles taken from the field's label. A length sweep steps the motion-blur
 * lengths that are in use. Running a sweep restores the image once per step and hands each result
 * and title to a callback, and the first failing step ends the series. It also tests the document
 * that shows the blur filter's estimated spectrum.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/operations/dialogs/RestorationSweeps.h"
#include "app/operations/dialogs/SpectrumEstimateDocument.h"
#include "base/Exceptions.h"
#include "image/LinearBitmap.h"
#include "support/FixtureImages.h"
#include "support/MaskedPsnr.h"

namespace pixtrel {
namespace {

using testing::LoadFixtureImage;

// Collects the step titles so that a sweep can be compared as a whole.
std::vector<std::string> Titles(const std::vector<TSweepStep>& sweep) {
  std::vector<std::string> titles;
  for (const TSweepStep& step : sweep) titles.push_back(step.title);
  return titles;
}

TEST(RestorationSweeps, RadiusSweepSpansTheRangeAsTheFieldHoldsIt) {
  const TRestorationSettings gauss{.model = TRestorationModel::GaussBlur, .spread = 1};
  // Four steps from 1 to 2 are 1, 4/3, 5/3 and 2, and each stored spread is the rounded value in
  // the title (1.3333), not the exact fraction.
  const std::vector<TSweepStep> sweep = RadiusSweep(gauss, "&Spread:", 1, 2, 4, 4);
  EXPECT_EQ(Titles(sweep), (std::vector<std::string>{"Spread=1", "Spread=1.3333", "Spread=1.6667", "Spread=2"}));
  EXPECT_EQ(sweep[1].settings.spread, 1.3333);
  EXPECT_EQ(sweep[3].settings.spread, 2);
  EXPECT_EQ(sweep[3].settings.radius, gauss.radius);  // only the model's own field moves
  const TRestorationSettings blind{.model = TRestorationModel::Blind, .details = 8};
  // For the blind model the sweep moves details instead: three steps from 4 to 12 are 4, 8 and 12.
  const std::vector<TSweepStep> details = RadiusSweep(blind, "&Details:", 4, 12, 3, 4);
  EXPECT_EQ(Titles(details), (std::vector<std::string>{"Details=4", "Details=8", "Details=12"}));
  EXPECT_EQ(details[2].settings.details, 12);
  // The label loses its accelerator mark and its trailing colon.
  EXPECT_EQ(SweepLabel("&Radius:"), "Radius");
}

TEST(RestorationSweeps, LengthSweepMovesOnlyTheLengthsInUse) {
  const TRestorationSettings vertical{.verticalLength = 5, .horizontalLength = 1};
  // Whole steps from 3 to 5 move the vertical length, while the horizontal length of 1 stays as it
  // was.
  const std::vector<TSweepStep> sweep = LengthSweep(vertical, 3, 5);
  EXPECT_EQ(Titles(sweep), (std::vector<std::string>{"Motion blur=3", "Motion blur=4", "Motion blur=5"}));
  for (size_t i = 0; i < sweep.size(); ++i) {
    EXPECT_EQ(sweep[i].settings.verticalLength, 3 + static_cast<double>(i));
    EXPECT_EQ(sweep[i].settings.horizontalLength, 1);
  }
  // With both lengths above 1, both take the swept value.
  const std::vector<TSweepStep> both = LengthSweep({.verticalLength = 2, .horizontalLength = 7.4}, 9, 9);
  EXPECT_EQ(both[0].settings.verticalLength, 9);
  EXPECT_EQ(both[0].settings.horizontalLength, 9);
  // Lengths 1 and 6.6 start the sweep at 7, and lengths 1 and 0 start it at 2.
  EXPECT_EQ(LengthSweepStart({.verticalLength = 1, .horizontalLength = 6.6}), 7);
  EXPECT_EQ(LengthSweepStart({.verticalLength = 1, .horizontalLength = 0}), 2);
}

// A series over the spread of a scene blurred with sigma 2 (spread 2 sqrt 2): the test image at
// the true spread is the one closest to the sharp scene, which is what the user looks for.
TEST(RestorationSweeps, TheTestImageAtTheTrueBlurIsTheSharpest) {
  const TLinearBitmap original = LoadFixtureImage("restoration/scene.png");
  const TLinearBitmap blurred = LoadFixtureImage("restoration/scene_gauss2.png");
  // A Gaussian sigma of 2 corresponds to a spread of 2√2.
  const double trueSpread = 2 * std::numbers::sqrt2;
  const std::vector<TSweepStep> sweep =
      RadiusSweep({.model = TRestorationModel::GaussBlur}, "&Spread:", trueSpread / 2, trueSpread * 1.5, 3, 4);
  std::vector<std::string> titles;
  std::vector<double> quality;
  // Each step runs 20 iterations, and the callback receives the restored image together with its
  // title.
  RunRestorationSweep(blurred, sweep, 20, [&](TLinearBitmap image, const std::string& title) {
    titles.push_back(title);
    // The mask accepts every pixel, so the PSNR is taken over the whole image.
    quality.push_back(testing::MaskedPsnr(image, original, [](int32_t, int32_t) { return true; }));
  });
  EXPECT_EQ(titles, Titles(sweep));
  ASSERT_EQ(quality.size(), 3u);
  EXPECT_GT(quality[1], quality[0]);
  EXPECT_GT(quality[1], quality[2]);
}

TEST(RestorationSweeps, AFailingStepEndsTheSeries) {
  const TLinearBitmap blurred = LoadFixtureImage("restoration/scene_gauss2.png");
  // A motion length of 1 leaves no filter: the first step shows, the second fails.
  std::vector<TSweepStep> sweep = LengthSweep({.verticalLength = 5, .horizontalLength = 0}, 3, 4);
  // A length of 1 in the second step makes that step fail after the first has been shown.
  sweep[1].settings.verticalLength = 1;
  int shown = 0;
  // The exception escapes RunRestorationSweep after the callback has run only once.
  EXPECT_THROW(RunRestorationSweep(blurred, sweep, 2, [&](TLinearBitmap, const std::string&) { ++shown; }), Exception);
  EXPECT_EQ(shown, 1);
}

TEST(SpectrumEstimateDocument, TheEstimateOpensAsAMapShownOverATenthOfItsLargest) {
  // On the 160 x 120 image the estimate is 256 square, or 512 square with quad-mirror.
  const TLinearBitmap blurred = LoadFixtureImage("restoration/colour_gauss2.png");  // 160 x 120
  for (const bool quadMirror : {false, true}) {
    const TMapDocument document = SpectrumEstimateDocument(blurred, quadMirror);
    EXPECT_EQ(document.FileName(), quadMirror ? "Filter spectrum estimate, Quad-mirror" : "Filter spectrum estimate");
    const int32_t size = quadMirror ? 512 : 256;
    ASSERT_EQ(document.Map().Width(), size);
    ASSERT_EQ(document.Map().Height(), size);
    EXPECT_TRUE(document.Map().IsReal());
    // Starting both extremes at 0 means that any negative element would pull smallest below 0 and
    // fail the check.
    double smallest = 0, largest = 0;
    for (int32_t y = 0; y < size; ++y)
      for (int32_t x = 0; x < size; ++x) {
        smallest = std::min(smallest, document.Map().ElementAt(x, y).re);
        largest = std::max(largest, document.Map().ElementAt(x, y).re);
      }
    EXPECT_GE(smallest, 0);
    EXPECT_GT(largest, 0);
    // The centre element is the zero frequency, and it is set to 0.
    EXPECT_EQ(document.Map().ElementAt(size / 2, size / 2).re, 0);  // the zero frequency is left out
    EXPECT_EQ(document.Representation().rangeMin, 0);
    // The display range runs from 0 to a tenth of the largest element.
    EXPECT_DOUBLE_EQ(document.Representation().rangeMax, largest / 10);
    EXPECT_EQ(document.View().Width(), size);
  }
}

}  // namespace
}  // namespace pixtrel
