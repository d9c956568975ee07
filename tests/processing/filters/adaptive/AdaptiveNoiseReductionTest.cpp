/*
 * Exercises adaptive noise reduction through its whole-image entry point AdaptiveNoiseReduction.
 * That entry point takes a window size, a luma strength, a chroma strength, a method, a
 * double-size flag and an optional abort flag. Further cases call the single-plane
 * AdaptiveFilterPlane, the pyramid process, the raw deviation map and RunBothJoined directly. The
 * cases cover inputs the filter must leave unchanged, window-size rules, chroma handling,
 * agreement between one thread and several, abort, and noise removal measured by PSNR on a smooth
 * pattern. Edge keeping is checked on a step.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <random>
#include <thread>

#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/LinearBitmap.h"
#include "processing/color/ColorPlanes.h"
#include "processing/filters/adaptive/AdaptiveNoiseReduction.h"
#include "processing/filters/adaptive/AdaptivePyramidFilter.h"
#include "processing/filters/adaptive/DeviationMaps.h"
#include "support/ErrorMessage.h"
#include "support/FixtureImages.h"
#include "support/RandomImages.h"

namespace pixtrel {
namespace {

using testing::Flat;
using testing::RandomImage;
using testing::SamePixels;

// Brightness rises by Step per column: a steep horizontal gradient in every window.
TLinearBitmap HorizontalRamp(int32_t width, int32_t height, int32_t step) {
  // Values come from x * step cast to uint8_t, so they wrap past 255. At width 30 and step 8 they
  // reach only 232.
  TLinearBitmap image(width, height, TPixelFormat::Indexed8);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) image.RowAddress(y)[x] = static_cast<uint8_t>(x * step);
  return image;
}

// A YCbCr split and merge: what a colour image becomes when only its chroma could be filtered
// and was not.
TLinearBitmap ThroughYCbCr(const TLinearBitmap& image) {
  // The expected chroma-only result goes through the same split and merge, so any change the
  // colour conversion alone makes is part of the expectation.
  TPlaneTriple planes = SplitPlanesWithMatrix(image, YCbCrFullMatrix);
  TLinearBitmap out;
  MergeWithMatrix(planes[0], planes[1], planes[2], InverseYCbCrFullMatrix(), out);
  return out;
}

// The fields are the arguments passed to AdaptiveNoiseReduction, plus a label and the image the
// result must equal.
struct TUnchangedCase {
  const char* name;
  TLinearBitmap image;
  int32_t windowSize, strength, chromaStrength, method;
  bool doubleSize;
};

TEST(AdaptiveNoiseReduction, LeavesTheseImagesUnchanged) {
  const TLinearBitmap randomGray = RandomImage(40, 30, TPixelFormat::Indexed8, 5);
  const TLinearBitmap randomColor = RandomImage(40, 30, TPixelFormat::Bgr24, 6);
  // Flat images give the same value for any weighted mean. Strength 0 filters nothing. Method 7 is
  // neither of the two known methods. A grey image has no chroma for the chroma strength to act
  // on. An image smaller than the window has no pixel whose whole window fits inside it.
  const TUnchangedCase cases[] = {
      {"flat grey, pyramid 5", Flat(30, 20, TPixelFormat::Indexed8, 77), 5, 50, 0, kAdaptivePyramid, false},
      {"flat grey, pyramid 15", Flat(30, 20, TPixelFormat::Indexed8, 77), 15, 100, 0, kAdaptivePyramid, false},
      {"flat grey, Gauss 5", Flat(30, 20, TPixelFormat::Indexed8, 200), 5, 10, 0, kAdaptiveGauss, false},
      {"flat grey, Gauss 55", Flat(70, 60, TPixelFormat::Indexed8, 200), 55, 100, 0, kAdaptiveGauss, false},
      {"flat grey, pyramid at double size", Flat(30, 20, TPixelFormat::Indexed8, 90), 5, 30, 0, kAdaptivePyramid, true},
      {"grey, strength 0", randomGray, 5, 0, 0, kAdaptiveGauss, false},
      {"colour, strength 0 and chroma 0", randomColor, 5, 0, 0, kAdaptiveGauss, false},
      {"colour, strengths 0, pyramid at double size", randomColor, 5, 0, 0, kAdaptivePyramid, true},
      {"grey, method that does not exist", randomGray, 5, 30, 0, 7, false},
      {"grey, chroma strength only", randomGray, 5, 0, 40, kAdaptiveGauss, false},
      {"steep horizontal ramp, pyramid", HorizontalRamp(30, 10, 8), 3, 8, 0, kAdaptivePyramid, false},
      {"image smaller than the window, Gauss", RandomImage(4, 3, TPixelFormat::Indexed8, 8), 5, 10, 0, kAdaptiveGauss,
       false},
      {"image smaller than the window, pyramid", RandomImage(4, 3, TPixelFormat::Indexed8, 8), 5, 10, 0,
       kAdaptivePyramid, false},
  };
  // Ramp case: a window of 3 gives a pyramid slope of gx = 16 for step 8, so the weight strength -
  // 16 |u| is 8 in the centre column and negative beside it. Only the centre column is averaged,
  // and its three values are equal.
  for (const TUnchangedCase& c : cases) {
    TLinearBitmap image(c.image);
    AdaptiveNoiseReduction(image, c.windowSize, c.strength, c.chromaStrength, c.method, c.doubleSize);
    EXPECT_TRUE(SamePixels(image, c.image)) << c.name;
  }
}

TEST(AdaptiveNoiseReduction, EvenWindowSizeIsTheNextOddOne) {
  const TLinearBitmap source = RandomImage(40, 30, TPixelFormat::Indexed8, 9);
  for (int32_t method : {kAdaptivePyramid, kAdaptiveGauss}) {
    TLinearBitmap even(source), odd(source);
    // An even size of 4 must give exactly the result of 5.
    AdaptiveNoiseReduction(even, 4, 60, 0, method, false);
    AdaptiveNoiseReduction(odd, 5, 60, 0, method, false);
    EXPECT_TRUE(SamePixels(even, odd)) << method;
    // The odd run has to change the image, or the equality above would prove nothing.
    EXPECT_FALSE(SamePixels(odd, source)) << method;
  }
}

TEST(AdaptiveNoiseReduction, PyramidWindowOutsideThreeToFifteenIsRefused) {
  TLinearBitmap plane = RandomImage(40, 40, TPixelFormat::Indexed8, 3);
  // Sizes 1, 17 and 55 fall outside 3 ... 15. The refusal must happen before any pixel is written,
  // as the unchanged plane shows.
  for (int32_t windowSize : {1, 17, 55}) {
    const TLinearBitmap before(plane);
    EXPECT_EQ(testing::MessageOf([&] { AdaptiveFilterPlane(plane, windowSize, kAdaptivePyramid, 20); }),
              "Pyramid window size must be 3 ... 15")
        << windowSize;
    EXPECT_TRUE(SamePixels(plane, before));
  }
  // Building the pyramid process directly with either of these argument sets also throws.
  EXPECT_THROW(TAdaptivePyramidFilterProcess(plane.Pixels(), plane, 10, 0), Exception);
  EXPECT_THROW(TAdaptivePyramidFilterProcess(plane.Pixels(), plane, 10, 8), Exception);
}

TEST(AdaptiveNoiseReduction, ChromaOfImagesWithoutAHalfIsLeftAlone) {
  // Each image has a side of 1 pixel. With luma strength 0 and chroma strength 50, the result must
  // be just the YCbCr round trip, with no chroma filtering.
  for (auto [width, height] : {std::pair{1, 7}, std::pair{9, 1}, std::pair{1, 1}}) {
    const TLinearBitmap source = RandomImage(width, height, TPixelFormat::Bgr24, 12);
    TLinearBitmap image(source);
    AdaptiveNoiseReduction(image, 5, 0, 50, kAdaptiveGauss, false);
    EXPECT_TRUE(SamePixels(image, ThroughYCbCr(source))) << width << "x" << height;
  }
}

TEST(AdaptiveNoiseReduction, ColorChromaIsSmoothedAtHalfSize) {
  // Chroma noise on a grey image: the noise reduction of the chroma planes brings the colours
  // closer to grey.
  TLinearBitmap image = RandomImage(64, 48, TPixelFormat::Bgr24, 21);
  // Colourfulness sums each pixel's distance of Cb and Cr from the neutral 128 in full-range
  // YCbCr, so a grey pixel adds 0.
  auto colorfulness = [](const TLinearBitmap& bitmap) {
    TPlaneTriple planes = SplitPlanesWithMatrix(bitmap, YCbCrFullMatrix);
    double sum = 0;
    for (int32_t y = 0; y < bitmap.Height(); ++y)
      for (int32_t x = 0; x < bitmap.Width(); ++x)
        sum += std::abs(planes[1].RowAddress(y)[x] - 128) + std::abs(planes[2].RowAddress(y)[x] - 128);
    return sum;
  };
  const double before = colorfulness(image);
  AdaptiveNoiseReduction(image, 5, 0, 100, kAdaptiveGauss, false);
  // Chroma smoothing alone, with luma strength 0, must remove at least 30% of that total.
  EXPECT_LT(colorfulness(image), before * 0.7);
}

TEST(AdaptiveFilterPlane, ZeroStrengthChangesNothing) {
  const TLinearBitmap source = RandomImage(30, 30, TPixelFormat::Indexed8, 4);
  for (int32_t method : {kAdaptivePyramid, kAdaptiveGauss})
    for (int32_t strength : {0, -5}) {
      TLinearBitmap plane(source);
      AdaptiveFilterPlane(plane, 5, method, strength);
      EXPECT_TRUE(SamePixels(plane, source)) << method << " " << strength;
    }
}

TEST(AdaptiveNoiseReduction, OneAndTwoThreadsGiveTheSameImage) {
  // The values are kept in a narrow range so that the deviations stay small and every run below
  // actually smooths. The sizes 97 x 83 do not split evenly between two threads.
  const TLinearBitmap gray = testing::RandomImageInRange(97, 83, TPixelFormat::Indexed8, 31, 90, 40);
  const TLinearBitmap color = testing::RandomImageInRange(97, 83, TPixelFormat::Bgr24, 32, 90, 40);
  struct TRun {
    const TLinearBitmap* image;
    int32_t windowSize, strength, chroma, method;
    bool doubleSize;
  };
  const TRun runs[] = {{&gray, 5, 60, 0, kAdaptivePyramid, false},
                       {&gray, 15, 10, 0, kAdaptiveGauss, false},
                       {&color, 7, 40, 30, kAdaptiveGauss, true},
                       {&color, 3, 30, 20, kAdaptivePyramid, true}};
  for (const TRun& run : runs) {
    TLinearBitmap one(*run.image), two(*run.image);
    {
      ProcessorCountOverride processors(1);
      AdaptiveNoiseReduction(one, run.windowSize, run.strength, run.chroma, run.method, run.doubleSize);
    }
    {
      ProcessorCountOverride processors(2);
      AdaptiveNoiseReduction(two, run.windowSize, run.strength, run.chroma, run.method, run.doubleSize);
    }
    EXPECT_TRUE(SamePixels(one, two)) << run.windowSize << " " << run.method;
    // Each run must change the image, or agreement between the thread counts would hold trivially.
    EXPECT_FALSE(SamePixels(one, *run.image));
  }
}

TEST(AdaptiveNoiseReduction, AbortStopsThePreviewComputation) {
  TLinearBitmap image = RandomImage(200, 200, TPixelFormat::Indexed8, 2);
  // The flag is already set when the call starts, so each method must throw EAbort rather than
  // finish.
  const std::atomic<bool> abort{true};
  for (int32_t method : {kAdaptivePyramid, kAdaptiveGauss})
    EXPECT_THROW(AdaptiveNoiseReduction(image, 5, 10, 0, method, false, &abort), EAbort) << method;
}

// Plain 8-bit grey of a smooth pattern plus N(0, sigma^2) noise, clamped.
TLinearBitmap NoisyImage(const TLinearBitmap& clean, double sigma, uint32_t seed) {
  // A fixed seed makes the noise, and so the expected gains, the same on every run.
  std::mt19937 random(seed);
  std::normal_distribution<double> noise(0, sigma);
  TLinearBitmap noisy(clean);
  for (int32_t y = 0; y < clean.Height(); ++y)
    for (int32_t x = 0; x < clean.Width(); ++x)
      noisy.RowAddress(y)[x] = ClampByte(clean.RowAddress(y)[x] + noise(random));
  return noisy;
}

double Psnr(const TLinearBitmap& a, const TLinearBitmap& b) {
  double squares = 0;
  for (int32_t y = 0; y < a.Height(); ++y)
    for (int32_t x = 0; x < a.Width(); ++x) {
      const double d = a.RowAddress(y)[x] - b.RowAddress(y)[x];
      squares += d * d;
    }
  // PSNR = 10 log10(255² / mean squared error). For example, a mean squared error of 100 (sigma
  // 10) gives 10 log10(650.25), about 28.1 dB.
  return 10 * std::log10(255.0 * 255.0 / (squares / (double(a.Width()) * a.Height())));
}

// Noise of sigma 10 on a smooth pattern and on a vertical step 60 | 190. With the kernel
// widths Strength / (deviation + 1), the Gauss kernel begins to smooth such noise (2 s about
// 18) only above strength 10: at 10 the gain is about 1 dB, at 20 well above 3 dB.
TEST(AdaptiveNoiseReduction, RemovesNoiseAndKeepsEdges) {
  TLinearBitmap clean(128, 128, TPixelFormat::Indexed8);
  for (int32_t y = 0; y < 128; ++y)
    for (int32_t x = 0; x < 128; ++x)
      clean.RowAddress(y)[x] = static_cast<uint8_t>(128 + 60 * std::sin(x / 20.0) * std::cos(y / 25.0));
  const TLinearBitmap noisy = NoisyImage(clean, 10, 77);
  TLinearBitmap step(64, 64, TPixelFormat::Indexed8);
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x) step.RowAddress(y)[x] = x < 32 ? 60 : 190;
  const TLinearBitmap noisyStep = NoisyImage(step, 10, 78);
  struct TCase {
    int32_t method, windowSize, strength;
    double minimumGain;  // dB
  } cases[] = {{kAdaptiveGauss, 5, 10, 0.5},
               {kAdaptiveGauss, 5, 20, 3},
               {kAdaptiveGauss, 15, 20, 3},
               {kAdaptivePyramid, 5, 10, 3},
               {kAdaptivePyramid, 15, 30, 3}};
  for (const TCase& c : cases) {
    TLinearBitmap filtered(noisy);
    AdaptiveNoiseReduction(filtered, c.windowSize, c.strength, 0, c.method, false);
    // The gain is the PSNR improvement in dB over the unfiltered noisy image, both measured
    // against the clean pattern.
    const double gain = Psnr(filtered, clean) - Psnr(noisy, clean);
    EXPECT_GE(gain, c.minimumGain) << c.method << " " << c.windowSize << " " << c.strength;
    // The mean difference of the two columns beside the step keeps at least 90% of its size.
    TLinearBitmap filteredStep(noisyStep);
    AdaptiveNoiseReduction(filteredStep, c.windowSize, c.strength, 0, c.method, false);
    double left = 0, right = 0;
    for (int32_t y = 0; y < 64; ++y) {
      left += filteredStep.RowAddress(y)[31];
      right += filteredStep.RowAddress(y)[32];
    }
    // The mean jump across the edge must stay at least 0.9 x 130 = 117.
    EXPECT_GE((right - left) / 64, 0.9 * 130) << c.method << " " << c.windowSize << " " << c.strength;
  }
}

TEST(DeviationMaps, BorderThatNoWindowReachesStays255) {
  const TLinearBitmap flat = Flat(12, 9, TPixelFormat::Indexed8, 40);
  TLinearBitmap horizontal, vertical;
  RawDeviationMap(flat.Pixels(), 12, 9, 5, true, horizontal);
  RawDeviationMap(flat.Pixels(), 12, 9, 5, false, vertical);
  for (int32_t y = 0; y < 9; ++y)
    for (int32_t x = 0; x < 12; ++x) {
      // With window 5, horizontal windows start at x = 0 ... 7 and write to their centres x + 2,
      // which covers columns 2 ... 9. Vertical windows cover rows 2 ... 6. The flat image has
      // deviation 0 wherever a window lands, and 255 remains elsewhere.
      EXPECT_EQ(horizontal.RowAddress(y)[x], x < 2 || x > 9 ? 255 : 0) << x << "," << y;
      EXPECT_EQ(vertical.RowAddress(y)[x], y < 2 || y > 6 ? 255 : 0) << x << "," << y;
    }
  // Too short for one window: nothing but 255.
  RawDeviationMap(flat.Pixels(), 12, 9, 13, true, horizontal);
  EXPECT_TRUE(SamePixels(horizontal, Flat(12, 9, TPixelFormat::Indexed8, 255)));
}

TEST(DeviationMaps, BothThreadsEndBeforeAnErrorIsRaised) {
  std::atomic<bool> secondDone{false};
  const std::string message = testing::MessageOf([&] {
    // The first task throws at once while the second sleeps for 50 ms. If the error escaped before
    // the join, secondDone would still be false.
    RunBothJoined([] { throw Exception("first failed"); },
                  [&] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                    secondDone = true;
                  });
  });
  EXPECT_EQ(message, "first failed");
  EXPECT_TRUE(secondDone.load()) << "the error was raised while the second thread still ran";

  // Only the second fails: its error, after the first has ended.
  std::atomic<bool> firstDone{false};
  EXPECT_EQ(testing::MessageOf([&] {
              // Here the second task throws and the first is the slow one. Its error must still
              // surface, and only after the first task has finished.
              RunBothJoined(
                  [&] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    firstDone = true;
                  },
                  [] { throw Exception("second failed"); });
            }),
            "second failed");
  EXPECT_TRUE(firstDone.load());
}

}  // namespace
}  // namespace pixtrel
