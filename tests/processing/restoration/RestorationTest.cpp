/*
 * Checks image restoration end to end and piece by piece. Blurred fixture scenes must gain PSNR
 * from RestoreImage, blur guesses must land within 20% of the known blur, and the blind spectrum
 * estimate must cut into a normalised kernel. Filters built from settings are checked for size,
 * separability, unit sum and their model text, and bad filters must raise their message and leave
 * the image untouched. TCglsRestoration must resume across Iterate calls and stay put on a zero
 * gradient, and SpectrumMatch is tried on a zero model and a box profile.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "image/LinearBitmap.h"
#include "maps/Matrix.h"
#include "processing/restoration/BlindFilter.h"
#include "processing/restoration/CglsRestoration.h"
#include "processing/restoration/ImageRestoration.h"
#include "processing/restoration/RestorationFilter.h"
#include "processing/restoration/SpectrumMatch.h"
#include "support/ErrorMessage.h"
#include "support/FixtureImages.h"
#include "support/RandomImages.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

using testing::LoadFixtureImage;
using testing::MessageOf;
using testing::SamePixels;

// The Gaussian exp(-(d/s)^2) of the "Gauss blur" model has sigma = s / sqrt 2.
constexpr double kSigma = 2;
// About 2.83, so Gauss(kSpread) models the sigma-2 blur.
const double kSpread = kSigma * std::numbers::sqrt2;

double Psnr(const TLinearBitmap& image, const TLinearBitmap& reference) {
  double squares = 0;
  for (int32_t y = 0; y < image.Height(); ++y)
    for (int32_t x = 0; x < image.Width(); ++x) {
      const double difference = image.Row(y)[x] - reference.Row(y)[x];
      squares += difference * difference;
    }
  // Computes 10 log10(255^2 / mean squared error) on the first byte of each pixel. For example, a
  // difference of 5 levels everywhere gives 10 log10(2601), about 34.2 dB.
  return 10 * std::log10(255.0 * 255.0 * image.Width() * image.Height() / squares);
}

TRestorationSettings Gauss(double spread) { return {.model = TRestorationModel::GaussBlur, .spread = spread}; }

TEST(Restoration, GaussModelSharpensAGaussianBlur) {
  const TLinearBitmap original = LoadFixtureImage("restoration/scene.png");
  TLinearBitmap image = LoadFixtureImage("restoration/scene_gauss2.png");
  const double blurred = Psnr(image, original);
  RestoreImage(image, Gauss(kSpread), 30);
  // A gain of 3 dB means the restoration must roughly halve the mean squared error of the blurred
  // image.
  EXPECT_GE(Psnr(image, original) - blurred, 3) << "blurred at " << blurred << " dB";
}

// Images blurred with a known filter and rounded to bytes (one colour, with a little noise): the
// guess of that model finds the blur within 20%. The "Gauss blur" spread of exp(-(d/s)^2) is
// sigma sqrt 2; the disc of the "Circular blur" radius R is interp(R - d).
TEST(Restoration, GuessesFindTheBlurOfBlurredImages) {
  struct Case {
    const char* file;
    TParameterGuess guess;
    double value;
    bool quadMirror;
  };
  const double sqrt2 = std::numbers::sqrt2;
  const Case cases[] = {
      {"restoration/scene_gauss1_5.png", TParameterGuess::GaussSpread, 1.5 * sqrt2, false},
      {"restoration/scene_gauss2.png", TParameterGuess::GaussSpread, 2 * sqrt2, false},
      {"restoration/scene_gauss3.png", TParameterGuess::GaussSpread, 3 * sqrt2, false},
      {"restoration/colour_gauss2.png", TParameterGuess::GaussSpread, 2 * sqrt2, false},
      {"restoration/scene_gauss2.png", TParameterGuess::GaussSpread, 2 * sqrt2, true},
      {"restoration/scene_motion7v.png", TParameterGuess::VerticalLength, 7, false},
      {"restoration/scene_disc3.png", TParameterGuess::CircularRadius, 3, false},
  };
  for (const Case& c : cases) {
    // The same Gaussian fixture is guessed both with and without quad-mirror, and each guess must
    // land within 20%.
    const double value = GuessBlurParameter(LoadFixtureImage(c.file), c.guess, c.quadMirror);
    EXPECT_NEAR(value, c.value, 0.2 * c.value) << c.file << " quad-mirror " << c.quadMirror;
  }
}

TEST(Restoration, GaussGuessRefusesAnImageWithoutDetailAboveItsNoise) {
  const TLinearBitmap noise = testing::RandomImage(128, 128, TPixelFormat::Indexed8, 9);
  // Pure random noise carries no measurable blur, so the guess must raise this message instead of
  // returning a value.
  EXPECT_EQ(MessageOf([&] { GuessBlurParameter(noise, TParameterGuess::GaussSpread, false); }),
            "Too little detail above the noise to guess the blur");
}

// The blind estimate itself: finite, centred, zero at the centre, and cut into a normalised kernel.
TEST(Restoration, BlindFilterFromTheBlurredScene) {
  TMatrix observed;
  observed.Assign(LoadFixtureImage("restoration/scene_gauss2.png"));
  TSpectrumFit fit;
  const TMatrix estimate = EstimateKernelSpectrum(observed, false, &fit);
  ASSERT_EQ(estimate.Width(), 128);
  EXPECT_GT(fit.q, 0);
  EXPECT_LT(fit.q, 1);
  EXPECT_EQ(estimate.ElementAt(64, 64), 0);
  EXPECT_TRUE(std::isfinite(estimate.SumOfSquares()));
  TRestorationSettings blind{.model = TRestorationModel::Blind, .rows = 17, .columns = 17};
  // Cutting the estimate to at most 17 x 17 may shrink it, but the kernel must still sum to 1.
  const TRestorationFilter filter = BlindRestorationFilter(estimate, blind);
  EXPECT_LE(filter.first.Rows(), 17);
  EXPECT_NEAR(filter.first.Sum(), 1, 1e-9);
  TLinearBitmap image = LoadFixtureImage("restoration/scene_gauss2.png");
  RestoreImage(image, blind, 3);  // runs end to end through the handler's path
  EXPECT_EQ(image.Width(), 128);
}

TEST(Restoration, IterationsInPiecesEqualIterationsAtOnce) {
  TMatrix observed;
  observed.Assign(LoadFixtureImage("restoration/scene_gauss2.png"));
  // Two runs start from the same state: one calls Iterate(3), the other Iterate(1) then
  // Iterate(2). State must carry across calls, so the three step lengths and the estimate's bytes
  // must match exactly.
  TCglsRestoration atOnce(observed, BuildRestorationFilter(Gauss(2)));
  atOnce.Iterate(3);
  TCglsRestoration inPieces(observed, BuildRestorationFilter(Gauss(2)));
  inPieces.Iterate(1);
  inPieces.Iterate(2);
  ASSERT_EQ(inPieces.StepLengths().size(), 3u);
  EXPECT_EQ(inPieces.StepLengths(), atOnce.StepLengths());
  EXPECT_EQ(
      std::memcmp(inPieces.Estimate().Elements(), atOnce.Estimate().Elements(), static_cast<size_t>(observed.Size())),
      0);
}

TEST(Restoration, SeparableMotionBlurIsRestoredWithTwoKernels) {
  const TLinearBitmap original = LoadFixtureImage("restoration/scene.png");
  TRestorationSettings motion{.verticalLength = 5, .horizontalLength = 3};
  const TRestorationFilter filter = BuildRestorationFilter(motion);
  // With both lengths above 1 the model gives two kernels, which blur the scene one after the
  // other below.
  ASSERT_TRUE(filter.second.has_value());
  // Blur the scene with the model's own filter, then undo it.
  TMatrix blurred;
  blurred.Assign(original);
  blurred.Filter(filter.first);
  blurred.Filter(*filter.second);
  TLinearBitmap image;
  blurred.AssignTo(image);
  const double before = Psnr(image, original);
  RestoreImage(image, motion, 30);
  EXPECT_GE(Psnr(image, original) - before, 3);
}

TEST(Restoration, GeneratedFilters) {
  struct Case {
    TRestorationSettings settings;
    int32_t rows, cols;
    bool separable;
  };
  // A length of 1 in one direction adds no second kernel (5 x 1, 1 x 3), while 3 with 2.2 gives a
  // 3 x 1 first kernel plus a second. Fractional sizes widen the kernel: 4.5 takes 7 rows, and
  // radius 2.5 and spread 1.2 each need a larger kernel than 2 and 1.
  const Case cases[] = {
      {{.verticalLength = 5, .horizontalLength = 0}, 5, 1, false},
      {{.verticalLength = 4.5, .horizontalLength = 1}, 7, 1, false},
      {{.verticalLength = 1, .horizontalLength = 3}, 1, 3, false},
      {{.verticalLength = 3, .horizontalLength = 2.2}, 3, 1, true},
      {{.model = TRestorationModel::CircularBlur, .radius = 2}, 3, 3, false},
      {{.model = TRestorationModel::CircularBlur, .radius = 2.5}, 5, 5, false},
      {Gauss(1), 5, 5, false},
      {Gauss(1.2), 7, 7, false},
      {{.model = TRestorationModel::MatrixFilter, .rows = 3, .columns = 4, .matrixFilter = "r+c+10"}, 3, 4, false},
  };
  for (const Case& c : cases) {
    const TRestorationFilter filter = BuildRestorationFilter(c.settings);
    EXPECT_EQ(filter.first.Rows(), c.rows);
    EXPECT_EQ(filter.first.Cols(), c.cols);
    EXPECT_EQ(filter.second.has_value(), c.separable);
    EXPECT_NEAR(filter.first.Sum(), 1, 1e-12);
  }
  const TRestorationFilter five = BuildRestorationFilter({.verticalLength = 5});
  // Get is 1-based here: rows 1 ... 5 of the length-5 box each hold 1/5 = 0.2.
  for (int32_t r = 1; r <= 5; ++r) EXPECT_DOUBLE_EQ(five.first.Get(r, 1), 0.2);
  EXPECT_EQ(MotionBlurExpression(5), "1/5");
  // 2.25 is half of 4.5.
  EXPECT_EQ(MotionBlurExpression(4.5), "interp(0.5+2.25-d)");
  EXPECT_EQ(KernelRangeText("r", 5), "r range: [-2 ; 2]");
  // An even length puts the extra tap on the negative side, so 4 taps run from -2 to 1.
  EXPECT_EQ(KernelRangeText("c", 4), "c range: [-2 ; 1]");
  EXPECT_EQ(CircularModelExpression(2.5), "interp(2.5-d)");
  EXPECT_EQ(GaussModelExpression(1.2), "exp(-(d/(1.2))^2)");
}

TEST(Restoration, BadFiltersAreRefusedAndTheImageIsKept) {
  testing::TempDir dir;
  TMatrix withNan(3, 3);
  withNan.Fill(0.1);
  withNan.Set(2, 2, std::nan(""));
  withNan.SaveToFile(dir.File("nan.txt"));
  struct Case {
    TRestorationSettings settings;
    std::string message;
  };
  // The cases are an all-zero expression, a 200-row filter on the 128-pixel fixture, a division by
  // zero without normalising, a file holding a NaN, a 1 x 1 matrix, and motion lengths of 1 and
  // 0.5.
  const Case cases[] = {
      {{.model = TRestorationModel::MatrixFilter, .matrixFilter = "0"},
       "The filter is empty (all its elements are zero)"},
      {{.model = TRestorationModel::MatrixFilter, .rows = 200, .columns = 3}, "The filter is larger than the image"},
      {{.model = TRestorationModel::MatrixFilter, .matrixFilter = "1/0", .normalize = false},
       "The filter contains invalid values (not a number or infinite)"},
      {{.model = TRestorationModel::MatrixFile, .fileName = dir.File("nan.txt")},
       "The filter contains invalid values (not a number or infinite)"},
      {{.model = TRestorationModel::MatrixFilter, .rows = 1, .columns = 1}, "No filter specified"},
      {{.verticalLength = 1, .horizontalLength = 0.5}, "No filter specified"},
  };
  const TLinearBitmap original = LoadFixtureImage("restoration/scene_gauss2.png");
  for (const Case& c : cases) {
    TLinearBitmap image(original);
    EXPECT_EQ(MessageOf([&] { RestoreImage(image, c.settings, 5); }), c.message);
    // Every refusal must come before any pixel of the image is written.
    EXPECT_TRUE(SamePixels(image, original));
  }
}

TEST(Restoration, AConvergedRunKeepsItsSolution) {
  // A flat image is its own blur under a two-tap mean: the gradient is exactly zero from the
  // start, where a step would be 0 / 0.
  TMatrix flat(32, 32);
  flat.Fill(77);
  TCglsRestoration restoration(
      flat,
      BuildRestorationFilter({.model = TRestorationModel::MatrixFilter, .rows = 1, .columns = 2, .matrixFilter = "1"}));
  restoration.Iterate(4);
  EXPECT_EQ(restoration.StepLengths(), std::vector<double>(4, 0.0));
  double low = 0, high = 0;
  restoration.Estimate().MinMax(low, high);
  EXPECT_EQ(low, 77);
  EXPECT_EQ(high, 77);
}

TEST(Restoration, SpectrumMatchWithAZeroModelFindsNothing) {
  std::vector<double> profile(64);
  for (size_t i = 0; i < profile.size(); ++i) profile[i] = 1.0 / (1 + static_cast<double>(i));
  // A model that is zero for every length matches nothing, and the answer is 0.
  EXPECT_EQ(SpectrumMatch(profile, "0*x*p", 0.5, 5, 1), 0);
  // A motion model finds the length of a box of its own.
  std::vector<double> box(64);
  // |sin(pi k L / M) / sin(pi k / M)| for a box of L = 6 over M = 128 samples
  for (size_t k = 0; k < box.size(); ++k)
    box[k] = k == 0 ? 6 : std::abs(std::sin(std::numbers::pi * k * 6 / 128) / std::sin(std::numbers::pi * k / 128));
  // The match must recover L = 6 within half a sample.
  EXPECT_NEAR(SpectrumMatch(box, "interp(p-x)", 0.1, 20, 1), 6, 0.5);
}

}  // namespace
}  // namespace pixtrel
