#include "processing/geometry/BitmapRotate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

#include "base/multicore/MultiCoreProcessing.h"
#include "image/Color.h"
#include "image/QuarterTurns.h"
#include "processing/geometry/DominantColor.h"
#include "support/ErrorMessage.h"
#include "support/GeometryFixtures.h"
#include "support/RandomImages.h"

namespace pixtrel {
namespace {

using std::numbers::pi;
using testing::MessageOf;

constexpr double kDegree = pi / 180;

bool SameBytes(const TLinearBitmap& a, const TLinearBitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height() || a.PixelFormat() != b.PixelFormat()) return false;
  for (int32_t y = 0; y < a.Height(); ++y)
    if (std::memcmp(a.Row(y), b.Row(y), static_cast<size_t>(a.Width() * a.PixelSize())) != 0) return false;
  return true;
}

TLinearBitmap Pattern(int32_t width, int32_t height, TPixelFormat format) {
  TLinearBitmap image(width, height, format);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t b = 0; b < width * image.PixelSize(); ++b) image.Row(y)[b] = static_cast<uint8_t>(b * 7 + y * 13);
  return image;
}

TLinearBitmap ColorPalette(int32_t width, int32_t height) {
  TLinearBitmap image = Pattern(width, height, TPixelFormat::Indexed8);
  for (int32_t i = 0; i < kPaletteEntryCount; ++i)
    image.Palette()[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 3)};
  return image;
}

// The turned corners of 100 x 50 at 45 degrees reach 2 x 53.03 in both directions, whatever
// the sampler.
TEST(RotateBitmap, HundredByFiftyAtFortyFiveDegreesIs106Square) {
  EXPECT_EQ(RotatedSize(100, 50, pi / 4).width, 106);
  EXPECT_EQ(RotatedSize(100, 50, pi / 4).height, 106);
  const struct {
    TLinearBitmap image;
    double gamma;
  } cases[] = {{Pattern(100, 50, TPixelFormat::Bgr24), 1},
               {Pattern(100, 50, TPixelFormat::Bgr24), 2.2},
               {Pattern(100, 50, TPixelFormat::Indexed8), 1},
               {ColorPalette(100, 50), 2.2}};
  for (const auto& c : cases) {
    TLinearBitmap image = c.image;
    RotateBitmap(image, 0, c.gamma, pi / 4);
    EXPECT_EQ(image.Width(), 106);
    EXPECT_EQ(image.Height(), 106);
    EXPECT_EQ(image.PixelFormat(), c.image.PixelFormat());
  }
}

// Angles within 1e-4 of a quarter turn move pixels exactly (also for formats the samplers do
// not take); -pi/2 normalises to 3 pi / 2 and turns clockwise.
TEST(RotateBitmap, QuarterAnglesTakeTheExactTurns) {
  const struct {
    double angle;
    void (*turn)(TLinearBitmap&);
  } cases[] = {{-pi / 2, RotateRight90},
               {pi / 2 + 9e-5, RotateLeft90},
               {pi, Rotate180},
               {-pi, Rotate180},
               {1.5 * pi - 9e-5, RotateRight90},
               {5 * pi / 2, RotateLeft90},
               {0, nullptr},
               {2 * pi - 9e-5, nullptr},
               {-2 * pi, nullptr}};
  for (TPixelFormat format : {TPixelFormat::Indexed8, TPixelFormat::Bgr24, TPixelFormat::Gray16, TPixelFormat::Bgrx32})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(c.angle) + " format " + std::to_string(static_cast<int>(format)));
      const TLinearBitmap source = Pattern(13, 7, format);
      TLinearBitmap expected = source;
      if (c.turn) c.turn(expected);
      TLinearBitmap image = source;
      RotateBitmap(image, 0, 2.2, c.angle);
      EXPECT_TRUE(SameBytes(image, expected));
    }
}

// Normalisation is one fmod: huge angles take no time and land where fmod puts them.
TEST(RotateBitmap, HugeAnglesNormaliseWithFmod) {
  EXPECT_DOUBLE_EQ(NormalisedAngle(-pi / 2), 1.5 * pi);
  EXPECT_DOUBLE_EQ(NormalisedAngle(7 * pi / 2), 1.5 * pi);
  const double reduced = NormalisedAngle(-1e100);
  EXPECT_GE(reduced, 0);
  EXPECT_LT(reduced, 2 * pi);
  EXPECT_EQ(reduced, std::fmod(-1e100, 2 * pi) + 2 * pi);
  const TLinearBitmap source = Pattern(20, 10, TPixelFormat::Bgr24);
  TLinearBitmap huge = source, plain = source;
  RotateBitmap(huge, 0, 1, -1e100);
  RotateBitmap(plain, 0, 1, reduced);
  EXPECT_TRUE(SameBytes(huge, plain));
}

TEST(RotateBitmap, RefusesWhatItCannotSample) {
  const struct {
    TLinearBitmap image;
    double gamma, angle;
    const char* message;
  } cases[] = {
      {Pattern(9, 5, TPixelFormat::Gray16), 1, 0.3, "Unsupported pixel format"},
      {Pattern(9, 5, TPixelFormat::Bgrx32), 2.2, 0.3, "Unsupported pixel format"},
      {Pattern(9, 5, TPixelFormat::Bgr24), 1, NAN, "Invalid floating point operation"},
      {Pattern(9, 5, TPixelFormat::Bgr24), 1, INFINITY, "Invalid floating point operation"},
      {Pattern(9, 5, TPixelFormat::Bgr24), NAN, 0.3, "Invalid floating point operation"},
  };
  for (const auto& c : cases) {
    TLinearBitmap image = c.image;
    EXPECT_EQ(MessageOf([&] { RotateBitmap(image, 0, c.gamma, c.angle); }), c.message);
    EXPECT_TRUE(SameBytes(image, c.image));  // unchanged on failure
  }
}

// A bright block at the middle of the right edge ends up above and right of the centre after a
// counter-clockwise turn by 30 degrees, for every sampler.
TEST(RotateBitmap, PositiveAnglesTurnCounterClockwise) {
  for (const bool palette : {false, true})
    for (const double gamma : {1.0, 2.2}) {
      SCOPED_TRACE(std::string(palette ? "palette" : "grey") + " gamma " + std::to_string(gamma));
      TLinearBitmap image(40, 20, TPixelFormat::Indexed8);
      if (palette)
        for (int32_t i = 0; i < kPaletteEntryCount; ++i) image.Palette()[i] = {0, static_cast<uint8_t>(i), 0};
      image.Fill(0);
      for (int32_t y = 8; y < 12; ++y) std::memset(image.Row(y) + 34, 255, 6);
      RotateBitmap(image, 0, gamma, 30 * kDegree);
      const int32_t cx = image.Width() / 2, cy = image.Height() / 2;
      // (17, 0) from the centre turns to (17 cos 30, -17 sin 30) = (14.7, -8.5).
      EXPECT_EQ(image.Row(cy - 8)[cx + 15], 255);
      EXPECT_EQ(image.Row(cy + 8)[cx + 15], 0);
    }
}

// Bilinear samples of a horizontal ramp follow the back-mapped position: within one level of
// the exact interpolation at gamma 1; at gamma 2.2 between the two neighbours and not darker
// than the plain mean (linear-light means of rising values are brighter).
TEST(RotateBitmap, BilinearSamplesFollowTheBackMapping) {
  constexpr int32_t kWidth = 60, kHeight = 40, kStep = 4;
  TLinearBitmap ramp(kWidth, kHeight, TPixelFormat::Bgr24);
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x)
      for (int32_t c = 0; c < 3; ++c) ramp.Row(y)[3 * x + c] = static_cast<uint8_t>(kStep * x + c);
  const double angle = 30 * kDegree;
  TLinearBitmap plain = ramp, gamma = ramp;
  RotateBitmap(plain, 0, 1, angle);
  RotateBitmap(gamma, 0, 2.2, angle);
  int32_t checked = 0;
  for (int32_t y = 0; y < plain.Height(); ++y)
    for (int32_t x = 0; x < plain.Width(); ++x) {
      const double sx =
          kWidth / 2 + std::cos(angle) * (x - plain.Width() / 2) - std::sin(angle) * (y - plain.Height() / 2);
      const double sy =
          kHeight / 2 + std::sin(angle) * (x - plain.Width() / 2) + std::cos(angle) * (y - plain.Height() / 2);
      if (sx < 0 || sy < 0 || sx >= kWidth - 1 || sy >= kHeight - 1) continue;
      ++checked;
      for (int32_t c = 0; c < 3; ++c) {
        const int32_t value = plain.Row(y)[3 * x + c], bright = gamma.Row(y)[3 * x + c];
        ASSERT_NEAR(value, kStep * sx + c, 1.0) << x << "," << y;
        const int32_t low = kStep * static_cast<int32_t>(sx) + c;
        EXPECT_GE(bright, value - 1) << x << "," << y;
        EXPECT_GE(bright, low);
        EXPECT_LE(bright, low + kStep);
      }
    }
  EXPECT_GT(checked, 1500);
}

// A constant image stays constant inside; outside the source the background shows: the colour
// for 24-bit, the nearest palette entry for a colour palette.
TEST(RotateBitmap, KeepsConstantsAndFillsTheBackground) {
  const TColor background = MakeColor(250, 5, 5);
  for (const double gamma : {1.0, 2.2}) {
    TLinearBitmap image(30, 20, TPixelFormat::Bgr24);
    image.FillColor(MakeColor(30, 200, 10));
    RotateBitmap(image, background, gamma, 45 * kDegree);
    EXPECT_EQ(image.GetPixelColor(0, 0), background);
    EXPECT_EQ(image.GetPixelColor(image.Width() / 2, image.Height() / 2), MakeColor(30, 200, 10));
  }
  TLinearBitmap palette = ColorPalette(30, 20);
  RotateBitmap(palette, MakeColor(250, 170, 85), 1, 45 * kDegree);
  EXPECT_EQ(palette.Row(0)[0], 84);  // entry 84 is (252, 171, 84), the nearest
}

// A one-pixel-wide image uses its only column (rather than losing every sample).
TEST(RotateBitmap, OneColumnImagesKeepTheirColumn) {
  TLinearBitmap column(1, 21, TPixelFormat::Indexed8);
  column.Fill(200);
  RotateBitmap(column, 0, 1, 10 * kDegree);
  EXPECT_EQ(column.Row(column.Height() / 2)[column.Width() / 2], 200);
}

// The vector rows equal the pixel-at-a-time reference byte for byte, at gamma 1 (24-bit) and
// at other gammas (grey and 24-bit): sources narrower than a vector, two pixels on a side, odd
// and even sizes, angles in every quadrant (some leave whole groups of four in the background,
// some cross the last column and row) and a large random one. The rotated widths leave every
// remainder of a group of four.
TEST(RotateBitmap, VectorRowsEqualTheScalarReference) {
  const int32_t sizes[][2] = {{2, 2}, {3, 2}, {2, 9}, {5, 7}, {37, 23}, {64, 8}, {301, 199}};
  const double angles[] = {1, 13, 30, 45, 89.9, 100, 181, 247, 300, 359.9};
  const struct {
    const char* name;
    TPixelFormat format;
    double gamma;
  } samplers[] = {{"24-bit, gamma 1", TPixelFormat::Bgr24, 1},
                  {"24-bit, gamma 2.2", TPixelFormat::Bgr24, 2.2},
                  {"grey, gamma 2.2", TPixelFormat::Indexed8, 2.2},
                  {"24-bit, gamma 0.45", TPixelFormat::Bgr24, 0.45}};
  for (const auto& sampler : samplers) {
    bool remainders[4] = {};
    for (const auto& size : sizes)
      for (const double degrees : angles) {
        SCOPED_TRACE(std::string(sampler.name) + ", " + std::to_string(size[0]) + "x" + std::to_string(size[1]) +
                     " at " + std::to_string(degrees));
        const TLinearBitmap source =
            testing::RandomImage(size[0], size[1], sampler.format, static_cast<uint32_t>(size[0] * 31 + degrees));
        TLinearBitmap fast = source, reference = source;
        RotateBitmap(fast, 0x204060, sampler.gamma, degrees * kDegree);
        RotateBitmapScalar(reference, 0x204060, sampler.gamma, degrees * kDegree);
        EXPECT_TRUE(SameBytes(fast, reference));
        remainders[fast.Width() % 4] = true;
      }
    EXPECT_TRUE(remainders[0] && remainders[1] && remainders[2] && remainders[3]);
  }
}

// One thread and several threads give the same bytes.
TEST(RotateBitmap, ThreadCountDoesNotChangeTheResult) {
  const TLinearBitmap source = Pattern(300, 200, TPixelFormat::Bgr24);
  for (const double gamma : {1.0, 2.2}) {
    TLinearBitmap one = source, four = source;
    {
      ProcessorCountOverride single(1);
      RotateBitmap(one, 0x123456, gamma, 13 * kDegree);
    }
    {
      ProcessorCountOverride several(4);
      RotateBitmap(four, 0x123456, gamma, 13 * kDegree);
    }
    EXPECT_TRUE(SameBytes(one, four));
  }
}

TEST(DominantColor, TakesTheModeOfEachChannel) {
  TLinearBitmap color(4, 1, TPixelFormat::Bgr24);
  const TColor pixels[] = {MakeColor(1, 2, 3), MakeColor(1, 9, 7), MakeColor(5, 9, 3), MakeColor(6, 8, 4)};
  for (int32_t x = 0; x < 4; ++x) color.SetPixelColor(x, 0, pixels[x]);
  EXPECT_EQ(DominantColor(color), MakeColor(1, 9, 3));

  TLinearBitmap palette = ColorPalette(3, 1);
  palette.Row(0)[0] = palette.Row(0)[1] = 10;
  palette.Row(0)[2] = 11;
  EXPECT_EQ(DominantColor(palette), MakeColor(30, 245, 10));

  TLinearBitmap gray(3, 1, TPixelFormat::Indexed8);
  gray.Row(0)[0] = 7, gray.Row(0)[1] = 9, gray.Row(0)[2] = 9;
  EXPECT_EQ(DominantColor(gray), MakeColor(9, 9, 9));
  EXPECT_EQ(MessageOf([] { DominantColor(TLinearBitmap(2, 2, TPixelFormat::Gray16)); }), "Unsupported pixel format");
}

}  // namespace
}  // namespace pixtrel
