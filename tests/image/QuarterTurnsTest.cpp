#include "image/QuarterTurns.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/multicore/MultiCoreProcessing.h"
#include "support/GeometryFixtures.h"

namespace pixtrel {
namespace {

using testing::LoadGeometryFixture;
using testing::SameColors;

using TTurn = void (*)(TLinearBitmap&);

struct TTurnCase {
  TTurn turn;
  const char* suffix;  // of the ImageMagick reference
};

constexpr TTurnCase kTurns[] = {{FlipBitmap, "flip"},
                                {MirrorBitmap, "flop"},
                                {RotateRight90, "rotate90"},
                                {Rotate180, "rotate180"},
                                {RotateLeft90, "rotate270"}};

// ImageMagick's -flip, -flop and -rotate 90/180/270 of an 8-bit palette and a 24-bit image;
// the palette image stays a palette image with its own colour map.
TEST(QuarterTurns, MatchImageMagick) {
  for (const char* input : {"palette", "colour"})
    for (const TTurnCase& c : kTurns) {
      SCOPED_TRACE(std::string(input) + " " + c.suffix);
      const TLinearBitmap source = LoadGeometryFixture(input);
      TLinearBitmap image = source;
      c.turn(image);
      EXPECT_EQ(image.PixelFormat(), source.PixelFormat());
      if (source.Palette()) {
        EXPECT_EQ(std::memcmp(image.Palette(), source.Palette(), sizeof(TPalette)), 0);
      }
      EXPECT_TRUE(SameColors(image, LoadGeometryFixture(std::string(input) + "_" + c.suffix)));
    }
}

// Where the pixel at destination (x, y) of a W x H source comes from.
struct TSourcePosition {
  int32_t x, y;
};
using TInverse = TSourcePosition (*)(int32_t x, int32_t y, int32_t w, int32_t h);

struct TInverseCase {
  TTurn turn;
  bool swapsSize;
  TInverse from;
  const char* name;
};

const TInverseCase kInverses[] = {
    {FlipBitmap, false,
     [](int32_t x, int32_t y, int32_t, int32_t h) {
       return TSourcePosition{x, h - 1 - y};
     },
     "flip"},
    {MirrorBitmap, false,
     [](int32_t x, int32_t y, int32_t w, int32_t) {
       return TSourcePosition{w - 1 - x, y};
     },
     "mirror"},
    {Rotate180, false,
     [](int32_t x, int32_t y, int32_t w, int32_t h) {
       return TSourcePosition{w - 1 - x, h - 1 - y};
     },
     "180"},
    {RotateLeft90, true,
     [](int32_t x, int32_t y, int32_t w, int32_t) {
       return TSourcePosition{w - 1 - y, x};
     },
     "left"},
    {RotateRight90, true,
     [](int32_t x, int32_t y, int32_t, int32_t h) {
       return TSourcePosition{y, h - 1 - x};
     },
     "right"},
};

// Every byte of a pixel distinct from its neighbours', so a misplaced or torn pixel shows.
TLinearBitmap Numbered(int32_t width, int32_t height, TPixelFormat format) {
  TLinearBitmap image(width, height, format);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t b = 0; b < width * image.PixelSize(); ++b) image.Row(y)[b] = static_cast<uint8_t>(b * 7 + y * 13);
  return image;
}

::testing::AssertionResult MovedWhole(const TLinearBitmap& source, const TLinearBitmap& turned, const TInverseCase& c) {
  const int32_t w = source.Width(), h = source.Height(), size = source.PixelSize();
  if (turned.Width() != (c.swapsSize ? h : w) || turned.Height() != (c.swapsSize ? w : h) ||
      turned.PixelFormat() != source.PixelFormat())
    return ::testing::AssertionFailure() << "size or format";
  for (int32_t y = 0; y < turned.Height(); ++y)
    for (int32_t x = 0; x < turned.Width(); ++x) {
      const TSourcePosition from = c.from(x, y, w, h);
      if (std::memcmp(turned.Row(y) + x * size, source.Row(from.y) + from.x * size, static_cast<size_t>(size)) != 0)
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ")";
    }
  return ::testing::AssertionSuccess();
}

// Every pixel size moves whole (16-bit grey and 32-bit colour included); one-pixel-wide and
// one-row images; sizes that are not whole tiles; rows of whole and broken 16-pixel blocks and
// 4 x 4 blocks with and without leftovers.
TEST(QuarterTurns, MoveWholePixelsOfEveryFormat) {
  const struct {
    int32_t width, height;
  } sizes[] = {{1, 1}, {1, 9}, {9, 1}, {2, 2}, {32, 3}, {17, 5}, {8, 8}, {67, 130}};
  for (TPixelFormat format : {TPixelFormat::Indexed8, TPixelFormat::Gray16, TPixelFormat::Bgr24, TPixelFormat::Bgrx32})
    for (const auto& s : sizes)
      for (const TInverseCase& c : kInverses) {
        SCOPED_TRACE(std::string(c.name) + " format " + std::to_string(static_cast<int>(format)) + " " +
                     std::to_string(s.width) + "x" + std::to_string(s.height));
        const TLinearBitmap source = Numbered(s.width, s.height, format);
        TLinearBitmap image = source;
        c.turn(image);
        EXPECT_TRUE(MovedWhole(source, image, c));
      }
}

// Large images are split over threads: the result is the same as the plain pixel moves.
TEST(QuarterTurns, ParallelSplitMovesEveryPixel) {
  ProcessorCountOverride fourCores(4);
  const TLinearBitmap source = Numbered(1100, 517, TPixelFormat::Bgr24);
  for (const TInverseCase& c : kInverses) {
    SCOPED_TRACE(c.name);
    TLinearBitmap image = source;
    c.turn(image);
    EXPECT_TRUE(MovedWhole(source, image, c));
  }
}

TEST(QuarterTurns, EmptyBitmapStaysEmpty) {
  for (const TInverseCase& c : kInverses) {
    TLinearBitmap image;
    c.turn(image);
    EXPECT_FALSE(image.HasImage());
  }
}

}  // namespace
}  // namespace pixtrel
