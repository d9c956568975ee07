/*
 * Checks the real and complex map containers: how SetSize sizes or refuses buffers, how MoveFrom
 * and Clear hand storage over, how bitmaps of each pixel format convert into maps and back, how
 * ToBitmap scales values into 8- and 16-bit images, and the Amplitude, Phase, clamped access and
 * canvas resizing helpers. Maps are built with FloatMapOf or by direct element writes and compared
 * exactly, so the expected numbers below are worked from the inputs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>

#include "base/Exceptions.h"
#include "maps/MapTestSupport.h"
#include "support/ErrorMessage.h"

namespace pixtrel {
namespace {

using testing::FloatMapOf;
using testing::MessageOf;

TEST(FloatMapSize, SetSizeRulesAndLimits) {
  // A 3 x 2 map of doubles: 6 elements, 48 bytes and 24 bytes per line, so rows carry no padding.
  TFloatMap map(3, 2);
  EXPECT_EQ(map.Count(), 6);
  EXPECT_EQ(map.Size(), 48);
  EXPECT_EQ(map.BytesPerLine(), 24);
  // Kept to show that a refused SetSize leaves the buffer where it was, not just the width.
  const double* before = map.Elements();

  // 20000 x 20000 doubles are 3.2e9 bytes: refused before anything changes.
  EXPECT_EQ(MessageOf<ELinearBitmap>([&] { map.SetSize(20000, 20000); }), "Out of memory");
  EXPECT_EQ(map.Width(), 3);
  EXPECT_EQ(map.Elements(), before);
  // Negative sizes are refused the same way; 0 gives the empty map.
  EXPECT_EQ(MessageOf<ELinearBitmap>([&] { map.SetSize(-1, 4); }), "Invalid bitmap size");
  EXPECT_EQ(map.Width(), 3);
  // The requested height 7 is not kept: a zero width yields a 0 x 0 map with no buffer.
  map.SetSize(0, 7);
  EXPECT_TRUE(map.Empty());
  EXPECT_EQ(map.Height(), 0);
  EXPECT_EQ(map.Elements(), nullptr);

  // The limit counts the element size: the same size fits for doubles, not complex pairs.
  TComplexMap complex;
  // 12000 x 11000 is 1.32e8 elements, 1.056e9 bytes as doubles but 2.112e9 bytes as 16-byte
  // complex pairs, and only the latter is refused.
  EXPECT_EQ(MessageOf<ELinearBitmap>([&] { complex.SetSize(12000, 11000); }), "Out of memory");
  // INT32_MAX squared must not wrap around into an accepted size.
  EXPECT_EQ(MessageOf<ELinearBitmap>([&] { complex.SetSize(INT32_MAX, INT32_MAX); }), "Out of memory");
}

TEST(FloatMapSize, MoveFromTakesTheBufferAndClearKeepsTheFormat) {
  TFloatMap a = FloatMapOf(2, 1, {1, 2});
  TFloatMap b;
  b.SetFileFormat(kMapFormatText);
  // MoveFrom leaves the source empty with no buffer, and b keeps the text format it had before the
  // move.
  b.MoveFrom(a);
  EXPECT_TRUE(a.Empty());
  EXPECT_EQ(a.Elements(), nullptr);
  EXPECT_EQ(b.ElementAt(1, 0), 2.0);
  // Clear drops the elements but not the file format.
  b.Clear();
  EXPECT_EQ(b.Size(), 0);
  EXPECT_EQ(b.FileFormat(), kMapFormatText);
}

TEST(FloatMapConversion, BitmapToMapByFormat) {
  TLinearBitmap bgr(1, 1, TPixelFormat::Bgr24);
  bgr.Row(0)[0] = 30;  // blue
  bgr.Row(0)[1] = 60;  // green
  bgr.Row(0)[2] = 90;  // red
  TFloatMap map;
  map.Assign(bgr);
  // The expected 65 equals (2·90 + 3·60 + 30) / 6, a whole number.
  EXPECT_EQ(map.ElementAt(0, 0), 65.0);

  TLinearBitmap gray16(2, 1, TPixelFormat::Gray16);
  const uint16_t values[2] = {65535, 258};
  // Samples are copied in host byte order; 258 sets both bytes of its sample, so reading only one
  // byte could not give 258.
  std::memcpy(gray16.Row(0), values, 4);
  map.Assign(gray16);
  EXPECT_EQ(map.ElementAt(0, 0), 65535.0);
  EXPECT_EQ(map.ElementAt(1, 0), 258.0);

  TLinearBitmap bgrx(1, 1, TPixelFormat::Bgrx32);
  EXPECT_EQ(MessageOf<ELinearBitmap>([&] { map.Assign(bgrx); }), "Unsupported pixel format");
}

TEST(FloatMapConversion, PaddedRowsAreReadRowByRow) {
  TLinearBitmap padded;
  padded.Allocate(3, 2, TPixelFormat::Indexed8, 8);
  // Every byte, padding included, starts at 99, so a read that stepped by width instead of by Row
  // would pick one up; the loop then writes 10·y + x into the visible pixels.
  std::memset(padded.Pixels(), 99, static_cast<size_t>(padded.Size()));
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 3; ++x) padded.Row(y)[x] = static_cast<uint8_t>(10 * y + x);
  TFloatMap map;
  map.Assign(padded);
  EXPECT_EQ(map.ElementAt(0, 1), 10.0);
  EXPECT_EQ(map.ElementAt(2, 1), 12.0);

  TComplexMap complex;
  // The same bitmap serves as real and imaginary input; the last argument 0.5 is added to each
  // sample, so pixel 12 gives 12.5 in both parts.
  complex.FromBitmaps(padded, &padded, 0.5);
  EXPECT_EQ(complex.ElementAt(2, 1).re, 12.5);
  EXPECT_EQ(complex.ElementAt(2, 1).im, 12.5);
}

TEST(FloatMapConversion, MapToBitmapRoundsHalvesToEvenAndClamps) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Halves go to the even neighbour (254.5 to 254, 2.5 to 2), 255.5 rounds to 256 and clamps to
  // 255, values outside 0 ... 255 clamp, and NaN becomes 0.
  TFloatMap map = FloatMapOf(7, 1, {254.5, 255.5, -3, 300, nan, 2.5, 0.49});
  TLinearBitmap bitmap;
  map.AssignTo(bitmap);
  ASSERT_EQ(bitmap.PixelFormat(), TPixelFormat::Indexed8);
  const uint8_t expected[7] = {254, 255, 0, 255, 0, 2, 0};
  for (int32_t x = 0; x < 7; ++x) EXPECT_EQ(bitmap.Row(0)[x], expected[x]) << "x=" << x;
  // The Indexed8 result carries a gray palette, entry i having red i.
  EXPECT_EQ(bitmap.Palette()[200].Red, 200);
}

TEST(FloatMapRendering, RangesOfToBitmap) {
  TLinearBitmap bitmap;
  TFloatMap constant = FloatMapOf(2, 2, {7, 7, 7, 7});
  constant.ToBitmap(bitmap, kRenderLinear, 0, 1);  // Min > Max: own range, widened to 6 ... 7
  // Over 6 ... 7 the constant 7 sits at the top and becomes 255.
  EXPECT_EQ(bitmap.Row(1)[1], 255);

  TFloatMap ramp = FloatMapOf(3, 1, {0, 5, 10});
  // Here the third argument is the top of the range: with top infinity and bottom 0 every finite
  // value maps to 0.
  ramp.ToBitmap(bitmap, kRenderLinear, std::numeric_limits<double>::infinity(), 0);
  EXPECT_EQ(bitmap.Row(0)[0] + bitmap.Row(0)[1] + bitmap.Row(0)[2], 0);
  ramp.ToBitmap(bitmap, kRenderSquareRoot, 10, 0);
  EXPECT_EQ(bitmap.Row(0)[1], 180);  // sqrt(0.5) * 255 = 180.3
  // With 16-bit output the midpoint 5 of 0 ... 10 is 0.5 · 65535 = 32767.5.
  ramp.ToBitmap(bitmap, kRenderLinear16, 10, 0);
  ASSERT_EQ(bitmap.PixelFormat(), TPixelFormat::Gray16);
  uint16_t middle;
  // Pixel 1 starts at byte 2 of the row; memcpy avoids an unaligned 16-bit read.
  std::memcpy(&middle, bitmap.Row(0) + 2, 2);
  EXPECT_EQ(middle, 32768);  // 32767.5 rounds to even

  // An empty map renders an empty bitmap instead of reading a range it has not.
  TFloatMap empty;
  empty.ToBitmap(bitmap, kRenderLinear, 0, 1);
  EXPECT_FALSE(bitmap.HasImage());
}

TEST(ComplexMapRendering, LogarithmicAndAutomaticScales) {
  // Amplitudes are 0.4, 2, 4 and 0.1.
  TComplexMap map(4, 1);
  map.Elements()[0] = {0.4, 0};
  map.Elements()[1] = {2, 0};
  map.Elements()[2] = {0, 4};
  map.Elements()[3] = {0.1, 0};
  TLinearBitmap bitmap;
  // The expected 178 equals 255 · log(2 / 0.4) / log(4 / 0.4) = 178.2, a logarithmic scale from
  // 0.4 to the largest amplitude 4; 0.1 lies below it and gives 0.
  map.ToBitmap(bitmap, kPartAmplitude, 0.4, 0, kScaleLogarithmic);
  EXPECT_EQ(bitmap.Row(0)[0], 0);
  EXPECT_EQ(bitmap.Row(0)[1], 178);
  EXPECT_EQ(bitmap.Row(0)[2], 255);
  EXPECT_EQ(bitmap.Row(0)[3], 0);
  // Automatic range (Max < Min): logarithmic behaves as linear over 0.1 ... 4.
  map.ToBitmap(bitmap, kPartAmplitude, 0, 1, kScaleLogarithmic);
  EXPECT_EQ(bitmap.Row(0)[3], 0);
  EXPECT_EQ(bitmap.Row(0)[2], 255);
  EXPECT_EQ(bitmap.Row(0)[1], 124);  // (2 - 0.1) / 3.9 * 255 = 124.2
}

TEST(ComplexParts, AmplitudeMatchesHypotWithinOneUlp) {
  // A fixed seed makes failures repeat; exponents over ±300 let the two parts differ by up to 600
  // binary orders.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
  std::uniform_int_distribution<int> exponent(-300, 300);
  for (int i = 0; i < 100000; ++i) {
    const TComplex value{std::ldexp(mantissa(random), exponent(random)),
                         std::ldexp(mantissa(random), exponent(random))};
    const double expected = std::hypot(value.re, value.im);
    const double actual = Amplitude(value);
    // The tolerance is one unit in the last place above the hypot result.
    EXPECT_LE(std::fabs(actual - expected), std::nextafter(expected, INFINITY) - expected)
        << value.re << " " << value.im;
  }
}

TEST(ComplexParts, PhaseFollowsAtan2ExceptOnTheDefinedAxes) {
  const double pi = std::numbers::pi;
  // Unlike atan2, which gives 0 here, the origin has phase pi/2.
  EXPECT_EQ(Phase({0, 0}), pi / 2);
  EXPECT_EQ(Phase({0, -2}), -pi / 2);
  EXPECT_EQ(Phase({-1, 0}), pi);
  EXPECT_EQ(Phase({-1, -0.0}), pi);  // a negative zero is non-negative here
  // A small negative imaginary part still gives a phase near -pi, as atan2 does.
  EXPECT_NEAR(Phase({-1, -0.0001}), -pi, 1e-3);
  std::mt19937_64 random(3);
  std::uniform_real_distribution<double> value(-5.0, 5.0);
  // Random points lie off the axes almost surely, so they check plain agreement with atan2 to
  // 1e-15.
  for (int i = 0; i < 20000; ++i) {
    const TComplex c{value(random), value(random)};
    EXPECT_NEAR(Phase(c), std::atan2(c.im, c.re), 1e-15);
  }
}

TEST(FloatMapOperations, ClampedAccessCanvasAndPlacement) {
  TFloatMap map = FloatMapOf(3, 2, {1, 2, 3, 4, 5, 6});
  // Both coordinates are clamped into the map, x -5 to 0 and y 5 to 1, giving element (0, 1) = 4.
  EXPECT_EQ(map.GetValueClamped(-5, 2 + 3), 4.0);
  double min, max;
  map.MinMax(min, max);
  EXPECT_EQ(min, 1.0);
  EXPECT_EQ(max, 6.0);

  map.ResizeCanvas(4, 3, -1, 1, 2);  // old (x, y) lands at (x + 2, y + 1), clipped
  // Row 0 is all fill; old rows 0 and 1 land in rows 1 and 2, old columns 0 and 1 in columns 2 and
  // 3, and old column 2 would fall in column 4 and is clipped.
  const double expected[12] = {-1, -1, -1, -1, -1, -1, 1, 2, -1, -1, 4, 5};
  for (int32_t i = 0; i < 12; ++i) EXPECT_EQ(map.Elements()[i], expected[i]) << i;
  // A zero width empties the map whatever the height.
  map.ResizeCanvas(0, 3, 0, 0, 0);
  EXPECT_TRUE(map.Empty());

  TComplexMap complex(2, 2);
  complex.Elements()[3] = {9, 8};
  complex.Elements()[0] = complex.Elements()[1] = complex.Elements()[2] = {1, 1};
  // Shifting by -1 in both directions moves old (1, 1) to (0, 0); the uncovered cell (2, 2) has
  // imaginary part 0.
  complex.ResizeCanvas(3, 3, -1, -1);
  EXPECT_EQ(complex.ElementAt(0, 0).re, 9.0);
  EXPECT_EQ(complex.ElementAt(2, 2).im, 0.0);
  // Element (0, 0) now holds imaginary 8, so the map is not real.
  EXPECT_FALSE(complex.IsReal());
}

TEST(ComplexMapConversion, FromBitmapsChecksFormatsAndSizes) {
  TLinearBitmap a(2, 2, TPixelFormat::Indexed8);
  TLinearBitmap b(2, 3, TPixelFormat::Indexed8);
  TLinearBitmap g(2, 2, TPixelFormat::Gray16);
  TLinearBitmap c1(2, 2, TPixelFormat::Bgr24);
  TLinearBitmap c2(2, 2, TPixelFormat::Bgr24);
  TComplexMap map;
  // A second bitmap must match the first in size and pixel format, and the shared format must be
  // one FromBitmaps reads; a BGR pair is not.
  EXPECT_EQ(MessageOf<ELinearBitmap>([&] { map.FromBitmaps(a, &b, 0); }), "Invalid bitmap size");
  EXPECT_EQ(MessageOf<ELinearBitmap>([&] { map.FromBitmaps(a, &g, 0); }), "Invalid pixel format");
  EXPECT_EQ(MessageOf<ELinearBitmap>([&] { map.FromBitmaps(c1, &c2, 0); }), "Unsupported pixel format");
  c1.FillColor(0x000000FF);  // red 255
  // With no imaginary bitmap the offset 1 goes into the real part only: a pure red pixel gives 2 ·
  // 255 / 6 + 1 = 86, and the imaginary part stays 0.
  map.FromBitmaps(c1, nullptr, 1);
  EXPECT_EQ(map.ElementAt(1, 1).re, 2 * 255 / 6.0 + 1);
  EXPECT_EQ(map.ElementAt(1, 1).im, 0.0);
  TFloatMap real;
  // AssignTo a real map keeps the real parts, 86 here.
  map.AssignTo(real);
  EXPECT_EQ(real.ElementAt(0, 0), 86.0);
}

}  // namespace
}  // namespace pixtrel
