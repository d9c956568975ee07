/*
 * Tests automatic colour correction. An 8-bit ramp must be stretched to the full 0 to 255 range.
 * Each mode on a grey photo stored as 24-bit must give the corrected 8-bit grey, and the luminance
 * mode must give it after a full-range YCbCr round trip. The split-planes mode must stretch a
 * squeezed blue channel. A selection that is too small or off the image must give the whole-image
 * result, while a clipped corner is analysed on its own. Bgrx32 must be refused.
 */
#include <gtest/gtest.h>

#include "base/Exceptions.h"
#include "image/Histogram.h"
#include "processing/color/ColorPlanes.h"
#include "processing/tone/AutoColorCorrection.h"
#include "processing/tone/ToneFixtures.h"
#include "support/ErrorMessage.h"

namespace pixtrel {
namespace {

// The grey photo as a 24-bit image with blue = green = red.
TLinearBitmap GrayAsColor(const TLinearBitmap& gray) {
  TLinearBitmap color(gray.Width(), gray.Height(), TPixelFormat::Bgr24);
  for (int32_t y = 0; y < gray.Height(); ++y)
    for (int32_t x = 0; x < gray.Width(); ++x) std::fill_n(color.PixelAddress(x, y), 3, gray.Row(y)[x]);
  return color;
}

TEST(AutoColorCorrection, StretchesAnEightBitImageToTheFullRange) {
  TLinearBitmap image(151, 4, TPixelFormat::Indexed8);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 151; ++x) image.Row(y)[x] = static_cast<uint8_t>(50 + x);
  // A null selection analyses the whole image.
  AutoColorCorrection(image, nullptr, TAutoColorMode::Saturation);
  const THistogramStats stats = [&] {
    THistogram histogram;
    BuildHistogram(histogram, image, kChannelAllBytes);
    return HistogramStats(histogram);
  }();
  EXPECT_EQ(stats.Min, 0);
  EXPECT_EQ(stats.Max, 255);
}

TEST(AutoColorCorrection, EveryModeOnAGrayColorImageEqualsTheEightBitCorrection) {
  TLinearBitmap gray = testing::GrayPhoto();
  const TLinearBitmap color = GrayAsColor(gray);
  AutoColorCorrection(gray, nullptr, TAutoColorMode::Saturation);
  // Without this guard, a photo that already spanned the full range would leave every comparison
  // below trivially equal.
  ASSERT_NE(testing::PixelBytes(gray), testing::PixelBytes(testing::GrayPhoto()));  // it did change
  const TLinearBitmap expected = GrayAsColor(gray);
  // The luminance mode goes through full-range YCbCr, whose chroma of a grey pixel (127.5)
  // rounds to 128: its result is the corrected grey after that round trip.
  TLinearBitmap expectedLuminance(expected);
  // Split into full-range YCbCr planes and merge back with the inverse matrix, giving the bytes
  // the luminance mode is expected to produce.
  TPlaneTriple planes = SplitPlanesWithMatrix(expected, YCbCrFullMatrix);
  MergeWithMatrix(planes[0], planes[1], planes[2], InverseYCbCrFullMatrix(), expectedLuminance);
  for (TAutoColorMode mode : {TAutoColorMode::Saturation, TAutoColorMode::SplitPlanes, TAutoColorMode::Luminance}) {
    TLinearBitmap corrected(color);
    AutoColorCorrection(corrected, nullptr, mode);
    EXPECT_EQ(testing::PixelBytes(corrected),
              testing::PixelBytes(mode == TAutoColorMode::Luminance ? expectedLuminance : expected))
        << static_cast<int>(mode);
  }
}

TEST(AutoColorCorrection, SplitPlanesRemovesAColorCast) {
  TLinearBitmap rose = testing::RosePhoto();
  for (int32_t y = 0; y < rose.Height(); ++y)
    for (int32_t x = 0; x < rose.Width(); ++x) {
      uint8_t& blue = rose.PixelAddress(x, y)[0];
      // blue / 5 lies in 0 to 51, so the channel ends up in 100 to 151 while red and green keep
      // their range.
      blue = static_cast<uint8_t>(100 + blue / 5);  // blue squeezed into 100..151
    }
  AutoColorCorrection(rose, nullptr, TAutoColorMode::SplitPlanes);
  THistogram blue;
  BuildHistogram(blue, rose, kChannelBlue);
  const THistogramStats stats = HistogramStats(blue);
  // The stretched blue must reach within 5 of each end.
  EXPECT_LE(stats.Min, 5);
  EXPECT_GE(stats.Max, 250);
}

TEST(AutoColorCorrection, AnalysesTheSelectionUnlessItIsTooSmall) {
  const TLinearBitmap photo = testing::GrayPhoto();
  const auto corrected = [&](const TPixelRect* selection) {
    TLinearBitmap image(photo);
    AutoColorCorrection(image, selection, TAutoColorMode::Saturation);
    return testing::PixelBytes(image);
  };
  const std::vector<uint8_t> whole = corrected(nullptr);
  // Rectangles are inclusive: tiny spans columns 10 and 11, and corner clips to 0 to 9 in both
  // directions.
  const TPixelRect tiny{10, 10, 11, 30}, outside{100, 100, 200, 200}, corner{-5, -5, 9, 9};
  EXPECT_EQ(corrected(&tiny), whole);     // 2 pixels wide
  EXPECT_EQ(corrected(&outside), whole);  // nothing of it on the image
  EXPECT_NE(corrected(&corner), whole);   // 10 x 10 after clipping: analysed on its own
  EXPECT_TRUE(SelectionTooSmallForAnalysis(tiny, photo.Width(), photo.Height()));
  // A 3 x 3 rectangle at the origin is large enough, while the 2-wide one above is not.
  EXPECT_FALSE(SelectionTooSmallForAnalysis({0, 0, 2, 2}, photo.Width(), photo.Height()));
  EXPECT_EQ(AnalysisRect(&corner, photo.Width(), photo.Height()), (TPixelRect{0, 0, 9, 9}));
}

TEST(AutoColorCorrection, RefusesOtherFormats) {
  TLinearBitmap image(2, 2, TPixelFormat::Bgrx32);
  EXPECT_EQ(testing::MessageOf<ELinearBitmap>([&] { AutoColorCorrection(image, nullptr, TAutoColorMode::Saturation); }),
            "Unsupported pixel format");
}

}  // namespace
}  // namespace pixtrel
