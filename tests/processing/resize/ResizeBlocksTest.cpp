// The building blocks' layout rules, their choice by ResizeBitmap and the faults they must not
// have (darkened edges, 32-bit sums, a single output that sees one pixel).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "base/multicore/MultiCoreProcessing.h"
#include "image/FileMappedBitmap.h"
#include "image/RowPointers.h"
#include "image/RowStream.h"
#include "processing/resize/BilinearResize.h"
#include "processing/resize/BoxDownsample.h"
#include "processing/resize/DoubleBitmap.h"
#include "processing/resize/HalveBitmap.h"
#include "processing/resize/PixelResize.h"
#include "processing/resize/ResizeBitmap.h"
#include "processing/resize/ResizeTarget.h"
#include "support/ErrorMessage.h"
#include "support/RandomImages.h"
#include "support/ResizeFixtures.h"

namespace pixtrel {
namespace {

using testing::MessageOf;
using testing::SamePixels;

TLinearBitmap Gray(int32_t width, int32_t height, const std::function<uint8_t(int32_t, int32_t)>& value) {
  TLinearBitmap image(width, height, TPixelFormat::Indexed8);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) image.Row(y)[x] = value(x, y);
  return image;
}

TLinearBitmap Sized(const TLinearBitmap& like, int32_t width, int32_t height) {
  TLinearBitmap image;
  AllocateLike(like, image, width, height);
  return image;
}

TEST(ResizeBitmap, SameSizeCopiesAndNoSizeEmpties) {
  const TLinearBitmap source = Gray(7, 5, [](int32_t x, int32_t y) { return x * 30 + y; });
  TLinearBitmap dest;
  ResizeBitmap(source, dest, 7, 5, 2.2);
  EXPECT_TRUE(SamePixels(dest, source));
  for (const auto& size : {std::pair{0, 5}, std::pair{7, 0}, std::pair{-1, -1}}) {
    ResizeBitmap(source, dest, size.first, size.second, 2.2);
    EXPECT_FALSE(dest.HasImage());
  }
}

// 5 x 5 halves to 2 x 2 from the top-left 4 x 4; the odd last row and column are dropped.
TEST(ResizeBitmap, HalvingFiveByFiveUsesTheTopLeftFourByFour) {
  const TLinearBitmap source = Gray(5, 5, [](int32_t x, int32_t y) { return x == 4 || y == 4 ? 255 : x * 10 + y; });
  TLinearBitmap dest;
  ResizeBitmap(source, dest, 2, 2, 1);
  ASSERT_EQ(dest.Width(), 2);
  ASSERT_EQ(dest.Height(), 2);
  // Block (1, 1): 22, 32, 23, 33 -> (110 + 2) shr 2 = 28.
  EXPECT_EQ(dest.Row(0)[0], (0 + 10 + 1 + 11 + 2) >> 2);
  EXPECT_EQ(dest.Row(1)[1], 28);
}

// Source x lands on column 2x + 1; column 0 repeats column 1, the last column is the source's
// last, and the last row repeats the one above it.
TEST(ResizeBitmap, DoublingTwoByTwoLayout) {
  const TLinearBitmap source = Gray(2, 2, [](int32_t x, int32_t y) { return 10 + 100 * x + 40 * y; });
  TLinearBitmap dest;
  ResizeBitmap(source, dest, 4, 4, 1);
  ASSERT_EQ(dest.Width(), 4);
  const uint8_t expected[4][4] = {{10, 10, 60, 110}, {10, 10, 60, 110}, {30, 30, 80, 130}, {30, 30, 80, 130}};
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(dest.Row(y)[x], expected[y][x]) << x << "," << y;
}

// A black and white checkerboard halves to mid-grey: 128 in plain values, about 186 in linear
// light at gamma 2.2.
TEST(ResizeBitmap, HalvingACheckerboardAveragesInLinearLight) {
  const TLinearBitmap board = Gray(8, 6, [](int32_t x, int32_t y) { return (x + y) % 2 ? 255 : 0; });
  for (const auto& [gamma, gray] : {std::pair{1.0, 128}, std::pair{2.2, 186}}) {
    TLinearBitmap dest;
    ResizeBitmap(board, dest, 4, 3, gamma);
    for (int32_t y = 0; y < 3; ++y)
      for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(dest.Row(y)[x], gray) << "gamma " << gamma;
  }
}

TEST(BilinearResize, SamplePositions) {
  const struct {
    int32_t from, to;
    double first, last;
  } cases[] = {{100, 60, 0.4, 98.6}, {100, 30, 0.5, 98.5}, {10, 1, 0.5, 0.5}, {10, 19, 0, 9}, {10, 10, 0, 9}};
  for (const auto& c : cases) {
    const TSamplePositions p = BilinearSamplePositions(c.from, c.to);
    EXPECT_NEAR(p.start, c.first, 1e-12) << c.from << "->" << c.to;
    EXPECT_NEAR(p.start + (c.to - 1) * p.step, c.last, 1e-12) << c.from << "->" << c.to;
  }
}

// Width 1 samples position 0.5: the mean of the first two columns (halves to even).
TEST(BilinearResize, WidthOneSamplesTheFirstTwoColumns) {
  const TLinearBitmap source = Gray(4, 3, [](int32_t x, int32_t y) { return x == 0 ? 10 * y : x == 1 ? 21 : 250; });
  TLinearBitmap dest = Sized(source, 1, 3);
  BilinearResize(source, dest, 1);
  EXPECT_EQ(dest.Row(0)[0], 10);  // 10.5 -> 10
  EXPECT_EQ(dest.Row(1)[0], 16);  // 15.5 -> 16
  EXPECT_EQ(dest.Row(2)[0], 20);  // 20.5 -> 20
}

// A constant image stays constant at every size: the last column and row, and a source one
// pixel wide or high, are taken whole rather than mixed with a missing neighbour.
TEST(BilinearResize, EdgesAndSinglePixelLinesKeepTheirBrightness) {
  const int32_t sizes[][4] = {{3, 1, 7, 5}, {1, 3, 5, 7}, {1, 1, 4, 3}, {4, 3, 9, 7},
                              {9, 7, 5, 6}, {9, 7, 2, 1}, {1, 9, 1, 4}, {9, 1, 4, 1}};
  for (const auto& s : sizes)
    for (const TPixelFormat format : {TPixelFormat::Indexed8, TPixelFormat::Bgr24}) {
      TLinearBitmap source(s[0], s[1], format);
      source.Fill(200);
      TLinearBitmap dest = Sized(source, s[2], s[3]);
      BilinearResize(source, dest, 1);
      TLinearBitmap expected = Sized(source, s[2], s[3]);
      expected.Fill(200);
      EXPECT_TRUE(SamePixels(dest, expected)) << s[0] << "x" << s[1] << " -> " << s[2] << "x" << s[3];
    }
}

// A file-backed destination seen through a small sliding view is filled on the calling thread,
// with the same bytes as an ordinary one.
TEST(BilinearResize, WindowedFileMappedDestination) {
  TLinearBitmap source(61, 47, TPixelFormat::Bgr24);
  for (int32_t y = 0; y < 47; ++y)
    for (int32_t i = 0; i < 61 * 3; ++i) source.Row(y)[i] = static_cast<uint8_t>(i * 5 + y * 17);
  TLinearBitmap expected = Sized(source, 150, 130);
  BilinearResize(source, expected, 2.2);
  TFileMappedBitmap mapped;
  mapped.SetWindowBytes(4 * 150 * 3);
  mapped.AllocateIn(150, 130, false, TPixelStorage::PagingFile, TPixelFormat::Bgr24);
  ASSERT_TRUE(mapped.IsWindowed());
  {
    ProcessorCountOverride four(4);
    BilinearResize(source, mapped, 2.2);
  }
  for (int32_t y = 0; y < 130; ++y) ASSERT_EQ(std::memcmp(mapped.Row(y), expected.Row(y), 150 * 3), 0) << y;
}

// The vector rows equal the pixel-at-a-time reference byte for byte: random pictures enlarged,
// reduced both ways and stretched one way, to widths that leave every remainder of eight, from
// sources one pixel wide or high, at gamma 1 and 2.2. Steps of exactly a half (10 -> 19, 20 ->
// 39) put many sums on a half, where single-precision lanes cannot decide the rounding; a
// larger enlargement and reduction give the lanes many rows and near-halves.
TEST(BilinearResize, VectorRowsEqualTheScalarReference) {
  const int32_t sizes[][4] = {
      {37, 23, 47, 29}, {37, 23, 30, 20}, {37, 23, 13, 6}, {37, 23, 60, 9},      {1, 23, 6, 30},      {37, 1, 50, 3},
      {5, 5, 1, 1},     {2, 3, 9, 4},     {64, 8, 81, 10}, {64, 8, 63, 8},       {4000, 2, 5000, 2},  {3, 40, 2, 50},
      {10, 10, 19, 19}, {20, 12, 39, 23}, {6, 4, 9, 6},    {300, 200, 411, 274}, {300, 200, 230, 150}};
  for (const auto& s : sizes)
    for (const TPixelFormat format : {TPixelFormat::Indexed8, TPixelFormat::Bgr24})
      for (const double gamma : {1.0, 2.2}) {
        const TLinearBitmap source = testing::RandomImage(s[0], s[1], format, static_cast<uint32_t>(s[0] + s[2]));
        TLinearBitmap fast = Sized(source, s[2], s[3]), reference = Sized(source, s[2], s[3]);
        BilinearResize(source, fast, gamma);
        BilinearResizeScalar(source, reference, gamma);
        EXPECT_TRUE(SamePixels(fast, reference)) << s[0] << "x" << s[1] << " -> " << s[2] << "x" << s[3] << " "
                                                 << source.PixelSize() << " channels, gamma " << gamma;
      }
}

TEST(BilinearResize, SixteenBitSamples) {
  TLinearBitmap source(2, 1, TPixelFormat::Gray16);
  reinterpret_cast<uint16_t*>(source.Row(0))[0] = 1000;
  reinterpret_cast<uint16_t*>(source.Row(0))[1] = 60001;
  TLinearBitmap dest = Sized(source, 5, 2);
  BilinearResize(source, dest, 1);
  const uint16_t* row = reinterpret_cast<const uint16_t*>(dest.Row(1));
  EXPECT_EQ(row[0], 1000);
  EXPECT_EQ(row[1], 15750);  // 1000 + 59001 / 4 = 15750.25
  EXPECT_EQ(row[2], 30500);  // 30500.5 -> 30500
  EXPECT_EQ(row[4], 60001);
}

// A 4096 x 4096 white image to one pixel: the one output covers the whole image, and its sum
// (255 x 2^24) needs more than 32 bits.
TEST(BoxDownsample, OnePixelCoversTheWholeImageWithoutOverflow) {
  TLinearBitmap source(4096, 4096, TPixelFormat::Indexed8);
  source.Fill(255);
  source.Row(0)[0] = 0;  // a corner alone would give 0
  TLinearBitmap dest;
  ResizeBitmap(source, dest, 1, 1, 1);
  ASSERT_EQ(dest.Width(), 1);
  EXPECT_EQ(dest.Row(0)[0], 255);
}

// ResizeBitmap picks halving, doubling, box reduction, bilinear or pixel resize by the change.
TEST(ResizeBitmap, ChoosesTheBlockForTheChange) {
  TLinearBitmap color(37, 23, TPixelFormat::Bgr24);
  for (int32_t y = 0; y < 23; ++y)
    for (int32_t i = 0; i < 37 * 3; ++i) color.Row(y)[i] = static_cast<uint8_t>(i * 7 + y * 31);
  const auto sized = [&](void (*block)(const TLinearBitmap&, TLinearBitmap&, double), int32_t w, int32_t h) {
    TLinearBitmap dest = Sized(color, w, h);
    block(color, dest, 2.2);
    return dest;
  };
  const auto halved = [&] {
    TLinearBitmap d;
    HalveBitmap(color, d, 2.2);
    return d;
  };
  const auto doubled = [&] {
    TLinearBitmap d;
    DoubleBitmap(color, d, 2.2);
    return d;
  };
  const struct {
    int32_t width, height;
    TLinearBitmap expected;
  } cases[] = {{18, 11, halved()},
               {74, 46, doubled()},
               {10, 20, sized(BoxDownsample, 10, 20)},
               {37, 12, sized(BilinearResize, 37, 12)},  // not below half
               {10, 30, sized(BilinearResize, 10, 30)},  // opposite directions
               {50, 40, sized(BilinearResize, 50, 40)}};
  for (const auto& c : cases) {
    TLinearBitmap dest;
    ResizeBitmap(color, dest, c.width, c.height, 2.2);
    EXPECT_TRUE(SamePixels(dest, c.expected)) << c.width << "x" << c.height;
  }

  TLinearBitmap palette = color;
  palette.ConvertTo(TPixelFormat::Indexed8);
  palette.Palette()[3] = {1, 2, 3};  // not the grey ramp
  TLinearBitmap nearest, dest;
  PixelResize(palette, 18, 11, nearest);
  ResizeBitmap(palette, dest, 18, 11, 2.2);
  EXPECT_TRUE(SamePixels(dest, nearest));
  EXPECT_EQ(std::memcmp(dest.Palette(), palette.Palette(), sizeof(TPalette)), 0);
}

// Images made a row at a time, too large to hold: a chain of doubled row streams and the row
// reducer give the bytes of DoubleBitmap and BoxDownsample on the whole image, for one-row and
// one-column sources, uneven spans and a one-pixel-high result among them.
TEST(ResizeBlocks, RowStreamsGiveTheWholeImagesBytes) {
  const struct {
    int32_t width, height, newWidth, newHeight;
  } cases[] = {{9, 7, 40, 2}, {1, 5, 3, 20}, {6, 1, 24, 1}, {13, 11, 7, 44}, {5, 4, 20, 16}};
  for (const auto& c : cases)
    for (TPixelFormat format : {TPixelFormat::Indexed8, TPixelFormat::Bgr24})
      for (double gamma : {1.0, 2.2}) {
        const TLinearBitmap source = testing::RandomImage(c.width, c.height, format, 7);
        TLinearBitmap once, twice;
        DoubleBitmap(source, once, gamma);
        DoubleBitmap(once, twice, gamma);
        TLinearBitmap expected = Sized(source, c.newWidth, c.newHeight);
        BoxDownsample(twice, expected, gamma);

        const int32_t channels = source.PixelSize();
        TStoredRows<uint8_t> rows(RowPointers(source), source.Width() * channels);
        TDoubledRows doubled(rows, channels, gamma);
        TDoubledRows doubledAgain(doubled, channels, gamma);
        TLinearBitmap reduced = Sized(source, c.newWidth, c.newHeight);
        {
          TBoxRowReducer reducer(twice.Width(), twice.Height(), reduced, gamma);
          for (int32_t y = 0; y < twice.Height(); ++y) {
            const uint8_t* row = doubledAgain.Row(y);
            ASSERT_EQ(std::memcmp(row, twice.Row(y), static_cast<size_t>(twice.Width() * channels)), 0)
                << c.width << "x" << c.height << " row " << y << " gamma " << gamma;
            reducer.AddRow(row);
          }
        }
        EXPECT_TRUE(SamePixels(reduced, expected)) << c.width << "x" << c.height << " gamma " << gamma;
      }
}

TEST(ResizeBlocks, UnsupportedFormats) {
  TLinearBitmap colorPalette(4, 4, TPixelFormat::Indexed8);
  colorPalette.Palette()[0] = {9, 8, 7};
  const TLinearBitmap gray16(4, 4, TPixelFormat::Gray16);
  const TLinearBitmap bgrx(4, 4, TPixelFormat::Bgrx32);
  const auto bilinear = [](const TLinearBitmap& source, double gamma) {
    TLinearBitmap dest = Sized(source, 3, 3);
    BilinearResize(source, dest, gamma);
  };
  const std::function<void()> failures[] = {
      [&] {
        TLinearBitmap d;
        HalveBitmap(colorPalette, d, 1);
      },
      [&] {
        TLinearBitmap d;
        HalveBitmap(gray16, d, 1);
      },
      [&] {
        TLinearBitmap d;
        DoubleBitmap(bgrx, d, 1);
      },
      [&] {
        TLinearBitmap d = Sized(gray16, 2, 2);
        BoxDownsample(gray16, d, 1);
      },
      [&] { bilinear(gray16, 2.2); },
      [&] { bilinear(bgrx, 1); },
  };
  for (const auto& failure : failures) EXPECT_EQ(MessageOf<ELinearBitmap>(failure), "Unsupported pixel format");
}

}  // namespace
}  // namespace pixtrel
