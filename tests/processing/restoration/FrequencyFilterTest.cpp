/*
 * Checks the spectrum notch filter: a 256 x 256 ramp carrying a vertical sine grating must lose
 * the grating once its spectral peak is erased, while the ramp survives. The helpers are also
 * tested alone. EraseMirrored runs on all-ones complex maps, where any zero element was erased.
 * Padding is compared with a stored image, region text is parsed and printed back, and the display
 * is checked to show only the lower rows. Grating strength comes from a direct Fourier sum after
 * the known background is subtracted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "image/LinearBitmap.h"
#include "maps/ComplexMap.h"
#include "processing/restoration/FrequencyFilter.h"
#include "processing/restoration/PeriodicPadding.h"
#include "support/ErrorMessage.h"
#include "support/FixtureImages.h"

namespace pixtrel {
namespace {

using testing::LoadFixtureImage;
using testing::MessageOf;
using testing::SamePixels;

constexpr int32_t kSize = 256;
constexpr int32_t kPeriod = 8;  // 32 cycles across: peaks at columns 128 +- 32 of the centred spectrum

// Rises from 60 at (0, 0) to about 159.6 at (255, 255). With the grating's plus or minus 30 every
// level lies within 30 ... 190, so the rounded value always fits a byte.
double Background(int32_t x, int32_t y) { return 60 + 100.0 * (x + 2 * y) / (3.0 * kSize); }
double Pattern(int32_t x) { return 30 * std::sin(2 * std::numbers::pi * x / kPeriod); }

// A smooth ramp with a vertical sine grating added, as grey or as equal red, green and blue.
TLinearBitmap GratedImage(TPixelFormat format) {
  TLinearBitmap image(kSize, kSize, format);
  for (int32_t y = 0; y < kSize; ++y)
    for (int32_t x = 0; x < kSize; ++x) {
      const auto level = static_cast<uint8_t>(std::lround(Background(x, y) + Pattern(x)));
      for (int32_t c = 0; c < image.PixelSize(); ++c) image.Row(y)[x * image.PixelSize() + c] = level;
    }
  return image;
}

// Amplitude of the grating's frequency in channel Channel, by a direct Fourier sum over the image.
double GratingAmplitude(const TLinearBitmap& image, int32_t channel) {
  std::complex<double> sum = 0;
  for (int32_t y = 0; y < kSize; ++y)
    for (int32_t x = 0; x < kSize; ++x)
      sum += (image.Row(y)[x * image.PixelSize() + channel] - Background(x, y)) *
             std::polar(1.0, -2 * std::numbers::pi * x / kPeriod);
  // For A sin(2 pi x / 8), only one exponential half of the sine survives the sum, at A / 2 per
  // sample. The 65536-sample sum therefore has magnitude 32768 A, and the division returns A,
  // about 30 here.
  return std::abs(sum) / (kSize * kSize / 2.0);
}

TEST(FrequencyFilter, ErasingThePeakRemovesAGrating) {
  for (const TPixelFormat format : {TPixelFormat::Indexed8, TPixelFormat::Bgr24}) {
    TLinearBitmap image = GratedImage(format);
    const double before = GratingAmplitude(image, 0);
    ASSERT_NEAR(before, 30, 1);
    FrequencyFilter(image, {{.x = 160, .y = 128, .r = 3}});
    const double after = GratingAmplitude(image, 0);
    // -20 dB means the remaining amplitude is at most a tenth of the original: 3 levels or less
    // out of 30.
    EXPECT_LE(20 * std::log10(after / before), -20) << "format " << static_cast<int>(format);
    // Only the grating went: the background is kept within a few levels everywhere.
    int32_t worst = 0;
    for (int32_t y = 0; y < kSize; ++y)
      for (int32_t x = 0; x < kSize; ++x)
        for (int32_t c = 0; c < image.PixelSize(); ++c) {
          const int32_t level = image.Row(y)[x * image.PixelSize() + c];
          worst = std::max(worst, std::abs(level - static_cast<int32_t>(std::lround(Background(x, y)))));
          // A grey colour image stays grey up to the rounding of its chroma planes (127.5 held
          // as 128 moves blue by 0.9 and red by 0.7 after the merge).
          if (c > 0) {
            // Each channel is compared with channel 0 of the same pixel. The stride of 3 is only
            // reached for Bgr24, because c > 0 needs three channels.
            EXPECT_LE(std::abs(level - image.Row(y)[x * 3]), 2) << x << "," << y;
          }
        }
    EXPECT_LE(worst, 6);
  }
}

TEST(FrequencyFilter, PaddingRampsTheSeamsLikeTheReference) {
  TLinearBitmap plane = LoadFixtureImage("restoration/pad_in.png");
  ASSERT_EQ(plane.Width(), 100);
  // 100 is not a power of two, so padding must enlarge and fill the plane, and the result must
  // match the stored reference byte for byte.
  PadPlaneToPowerOfTwo(plane);
  EXPECT_TRUE(SamePixels(plane, LoadFixtureImage("restoration/pad_out.png")));
}

int32_t ZeroCount(const TComplexMap& map) {
  int32_t zeros = 0;
  // Counts elements with both parts exactly zero. On a map from Ones, each such element was
  // erased.
  for (int64_t i = 0; i < map.Count(); ++i) zeros += map.Elements()[i].re == 0 && map.Elements()[i].im == 0;
  return zeros;
}

TComplexMap Ones(int32_t width, int32_t height) {
  TComplexMap map(width, height);
  std::fill_n(map.Elements(), map.Count(), TComplex{1, 1});
  return map;
}

TEST(FrequencyFilter, StampErasesADiscAndItsMirrorImage) {
  TComplexMap spectrum = Ones(kSize, kSize);
  EraseMirrored(spectrum, {.x = 10, .y = 148, .r = 4});
  // Half-chords 4, 4, 3, 3, 0 for rows 0 ... 4 from the centre: 8 + 2 (8 + 6 + 6) elements each.
  EXPECT_EQ(ZeroCount(spectrum), 2 * 48);
  struct Probe {
    int32_t x, y;
    bool erased;
  };
  // The probes show that row 148 loses columns 6 ... 13, that is x - 4 to x + 3. The mirror disc
  // is centred at (256 - 10, 256 - 148) = (246, 108) and loses 242 ... 249. Row 104, four rows
  // off, has half-chord 0 and keeps its value.
  for (const Probe& probe : {Probe{6, 148, true}, Probe{13, 148, true}, Probe{5, 148, false}, Probe{14, 148, false},
                             Probe{7, 145, true}, Probe{12, 151, true}, Probe{10, 152, false}, Probe{242, 108, true},
                             Probe{249, 108, true}, Probe{250, 108, false}, Probe{246, 104, false}})
    EXPECT_EQ(spectrum.ElementAt(probe.x, probe.y).re == 0, probe.erased) << probe.x << "," << probe.y;
}

TEST(FrequencyFilter, DiscsAreClippedAtTheEdges) {
  TComplexMap spectrum = Ones(16, 16);
  EraseMirrored(spectrum, {.x = 1, .y = 1, .r = 3});  // mirror at (15, 15): both cut by two edges
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 16; ++x) {
      // The boxes are a little larger than the clipped discs. The test only requires that nothing
      // outside them changes and that both corner elements are erased.
      const bool nearCorner = (x <= 3 && y <= 4) || (x >= 12 && y >= 12);
      if (!nearCorner) {
        EXPECT_EQ(spectrum.ElementAt(x, y).re, 1) << x << "," << y;
      }
    }
  EXPECT_EQ(spectrum.ElementAt(0, 0).re, 0);
  EXPECT_EQ(spectrum.ElementAt(15, 15).re, 0);
}

TEST(FrequencyFilter, RegionTextRoundTripsAndRefusesBadItems) {
  const std::vector<TSpectrumCircle> circles = ParseSpectrumCircles(" 160,128,3; 95.5, 128 ,12;");
  ASSERT_EQ(circles.size(), 2u);
  EXPECT_EQ(circles[1], (TSpectrumCircle{.x = 95.5, .y = 128, .r = 12}));
  EXPECT_EQ(ParseSpectrumCircles(FormatSpectrumCircles(circles)), circles);
  EXPECT_TRUE(ParseSpectrumCircles("").empty());
  // Refused: two or four fields, a non-number, radius 0, a fractional radius and a coordinate of
  // 1e300. The message quotes the whole text.
  for (const char* bad : {"1,2", "1,2,3,4", "a,2,3", "1,2,0", "1,2,2.5", "1e300,2,3"})
    EXPECT_EQ(MessageOf([&] { ParseSpectrumCircles(bad); }), "Invalid spectrum region: " + std::string(bad));
}

TEST(FrequencyFilter, NoRegionLeavesTheImageAndTinyImagesAreRefused) {
  TLinearBitmap image = GratedImage(TPixelFormat::Indexed8);
  const TLinearBitmap before(image);
  FrequencyFilter(image, {});
  EXPECT_TRUE(SamePixels(image, before));
  TLinearBitmap line(5, 1, TPixelFormat::Indexed8);
  EXPECT_EQ(MessageOf([&] { FrequencyFilter(line, {{.x = 1, .y = 1, .r = 1}}); }), "Invalid bitmap size");
}

TEST(FrequencyFilter, DisplayShowsTheLowerHalfOfTheSpectrum) {
  TComplexMap spectrum = Ones(8, 4);
  spectrum.ElementAt(3, 2) = {1e6, 0};  // row 2 of the spectrum is row 0 of the display
  TLinearBitmap display;
  // The 8 x 4 spectrum becomes an 8 x 2 display. The huge element saturates to 255, and the
  // element below it, still 1, must come out darker.
  RenderSpectrumHalf(spectrum, 10, display);
  ASSERT_EQ(display.Width(), 8);
  ASSERT_EQ(display.Height(), 2);
  EXPECT_EQ(display.Row(0)[3], 255);
  EXPECT_LT(display.Row(1)[3], 255);
}

}  // namespace
}  // namespace pixtrel
