/*
 * Checks that CopyBitmapInParallel gives the same size, format, bytes and palette as the
 * TLinearBitmap copy constructor, with the processor count pinned to 4. The cases vary the height
 * around the copy's row bands, pad the source rows and add a palette. An empty source must leave
 * the destination without an image.
 */
#include "app/operations/preview/ParallelCopy.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/multicore/MultiCoreProcessing.h"
#include "image/LinearBitmap.h"

namespace pixtrel {
namespace {

// One copy case; a nonzero bytesPerLine is passed to Allocate as the source's row stride.
struct TCopyCase {
  int32_t width, height;
  TPixelFormat format;
  int32_t bytesPerLine;  // 0: packed
};

// Heights around the copy's bands of rows; a padded source; a colour palette.
TEST(CopyBitmapInParallel, GivesWhatTheCopyConstructorGives) {
  // Pins the processor count to 4 while this object lives, so the split into bands is the same on
  // every machine.
  const ProcessorCountOverride threads(4);
  // Width 7 in Bgr24 packs to 21 bytes per row, so stride 32 adds 11 bytes of padding; the
  // Indexed8 case pads 5 bytes to 8.
  for (const TCopyCase& c : {TCopyCase{1, 1, TPixelFormat::Bgr24, 0}, TCopyCase{7, 63, TPixelFormat::Bgr24, 0},
                             TCopyCase{7, 130, TPixelFormat::Bgr24, 32}, TCopyCase{5, 65, TPixelFormat::Indexed8, 8}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    TLinearBitmap source;
    source.Allocate(c.width, c.height, c.format, c.bytesPerLine);
    // Fills all Size() bytes, padding included, with a pattern that wraps modulo 256.
    for (int32_t i = 0; i < source.Size(); ++i) source.Pixels()[i] = static_cast<uint8_t>(i * 7 + 3);
    if (source.Palette() != nullptr)
      for (int32_t i = 0; i < 256; ++i) source.Palette()[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)};
    const TLinearBitmap expected(source);
    TLinearBitmap copy(3, 3, TPixelFormat::Bgr24);  // what was there goes
    CopyBitmapInParallel(source, copy);
    ASSERT_EQ(copy.Width(), expected.Width());
    ASSERT_EQ(copy.Height(), expected.Height());
    ASSERT_EQ(copy.PixelFormat(), expected.PixelFormat());
    // Even from the padded sources the copy comes out packed, so its bytes line up with the
    // reference's.
    EXPECT_TRUE(copy.IsPacked());
    EXPECT_EQ(std::memcmp(copy.Pixels(), expected.Pixels(), static_cast<size_t>(expected.Size())), 0);
    if (expected.Palette() != nullptr) {
      ASSERT_NE(copy.Palette(), nullptr);
      // A palette always holds 256 entries here, the count both the fill loop and this comparison
      // use.
      EXPECT_EQ(std::memcmp(copy.Palette(), expected.Palette(), 256 * sizeof(TPaletteEntry)), 0);
    }
  }
}

TEST(CopyBitmapInParallel, AnEmptySourceEmptiesTheCopy) {
  TLinearBitmap copy(3, 3, TPixelFormat::Bgr24);
  // A default-constructed bitmap is the empty source.
  CopyBitmapInParallel(TLinearBitmap(), copy);
  EXPECT_FALSE(copy.HasImage());
}

}  // namespace
}  // namespace pixtrel
