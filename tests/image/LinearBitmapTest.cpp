/*
 * Exercises the bitmap class: allocation geometry and failures, filling, format conversion,
 * clamped pixel access, canvas resize and placement, copy and move, row packing, grey detection
 * and plane interleaving. Several tests depend on what Allocate keeps when it reuses a buffer or
 * leaves when it fails. Conversions are checked pixel by pixel against the format definitions on
 * pseudo-random data, packed and padded, on one and on several processors.
 */
#include "image/LinearBitmap.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/PixelConversion.h"

namespace pixtrel {
namespace {

using F = TPixelFormat;

// Expects Body to raise exception class E with exactly Message.
template <typename E, typename Body>
void ExpectError(const char* message, Body body) {
  // Records a failure when the body returns normally. An exception of another type is not caught
  // here and ends the test as an error.
  try {
    body();
    ADD_FAILURE() << "no exception, expected \"" << message << "\"";
  } catch (const E& e) {
    EXPECT_EQ(e.Message(), message);
  }
}

void ExpectEmpty(const TLinearBitmap& b) {
  EXPECT_FALSE(b.HasImage());
  EXPECT_EQ(b.Width(), 0);
  EXPECT_EQ(b.Height(), 0);
  EXPECT_EQ(b.Size(), 0);
  EXPECT_EQ(b.PixelSize(), 0);
  EXPECT_EQ(b.BytesPerLine(), 0);
  EXPECT_EQ(b.PixelFormat(), F::NoFormat);
  EXPECT_EQ(b.Pixels(), nullptr);
  EXPECT_EQ(b.Palette(), nullptr);
}

TEST(LinearBitmapAllocate, GeometryOfEveryFormat) {
  struct Case {
    F format;
    int32_t pixel_size;
  };
  // Pixel sizes are 1, 2, 3 and 4 bytes. With no stride given, a row is width × pixel size. For
  // Bgr24, PixelAddress(2, 3) lies 3 × 21 + 6 = 69 bytes in.
  for (const Case c : {Case{F::Indexed8, 1}, Case{F::Gray16, 2}, Case{F::Bgr24, 3}, Case{F::Bgrx32, 4}}) {
    TLinearBitmap b(7, 5, c.format);
    EXPECT_TRUE(b.HasImage());
    EXPECT_EQ(b.PixelSize(), c.pixel_size);
    EXPECT_EQ(b.BytesPerLine(), 7 * c.pixel_size);
    EXPECT_EQ(b.Size(), 5 * 7 * c.pixel_size);
    EXPECT_EQ(b.Palette() != nullptr, c.format == F::Indexed8);
    EXPECT_EQ(b.PixelAddress(2, 3), b.Pixels() + 3 * b.BytesPerLine() + 2 * c.pixel_size);
    EXPECT_EQ(b.Row(4), b.RowAddress(4));
  }
  TLinearBitmap padded;
  // The fourth argument is a byte stride. Three Bgr24 pixels need 9 bytes, so a stride of 16
  // leaves 7 spare bytes per row and 2 × 16 = 32 bytes in all.
  padded.Allocate(3, 2, F::Bgr24, 16);
  EXPECT_EQ(padded.BytesPerLine(), 16);
  EXPECT_EQ(padded.Size(), 32);
  EXPECT_FALSE(padded.IsPacked());
}

TEST(LinearBitmapAllocate, SameSizeKeepsPixelsAndPalette) {
  TLinearBitmap b(10, 10, F::Bgr24);
  b.Fill(0x5A);
  const uint8_t* before = b.Pixels();
  // Width, height and format are unchanged, so the buffer, its stride of 30 and its contents are
  // kept, and the requested 64 is ignored.
  b.Allocate(10, 10, F::Bgr24, 64);  // a stride is not looked at when nothing changes
  EXPECT_EQ(b.Pixels(), before);
  EXPECT_EQ(b.BytesPerLine(), 30);
  EXPECT_EQ(b.Pixels()[299], 0x5A);

  TLinearBitmap indexed(4, 4, F::Indexed8);
  indexed.Palette()[7] = {1, 2, 3};
  indexed.Allocate(10, 10, F::Indexed8);  // another size: the palette stays
  EXPECT_EQ(indexed.Palette()[7], (TPaletteEntry{1, 2, 3}));
  indexed.Allocate(10, 10, F::Bgr24);  // another format: the palette goes
  EXPECT_EQ(indexed.Palette(), nullptr);
}

TEST(LinearBitmapAllocate, NewIndexedPaletteIsTheGrayRamp) {
  TLinearBitmap b(2, 2, F::Indexed8);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(b.Palette()[i], kGrayPalette[i]) << i;
  EXPECT_TRUE(b.IsGrayScale());
}

// A format value that is not declared, and NoFormat, are refused while the old image is still
// held.
TEST(LinearBitmapAllocate, Errors) {
  TLinearBitmap b(2, 2, F::Bgr24);
  ExpectError<ELinearBitmap>("Unsupported pixel format", [&] { b.Allocate(10, 10, static_cast<F>(4)); });
  ExpectError<ELinearBitmap>("Unsupported pixel format", [&] { b.Allocate(10, 10, F::NoFormat); });
  EXPECT_TRUE(b.HasImage());  // refused before anything was freed
  ExpectError<ELinearBitmap>("Invalid bitmap size", [&] { b.Allocate(0, 10, F::Bgr24); });
  ExpectError<ELinearBitmap>("Invalid bitmap size", [&] { b.Allocate(10, -1, F::Bgr24); });
  // The following fail after the old buffer is gone: the bitmap ends empty.
  ExpectError<ELinearBitmap>("Invalid bitmap size", [&] { b.Allocate(10, 10, F::Bgr24, 29); });
  ExpectEmpty(b);
  ExpectError<ELinearBitmap>("Out of memory", [&] { b.Allocate(65536, 65536, F::Bgr24); });
  ExpectEmpty(b);
  // Packed this is 1 GiB; the padded stride makes it 2^31 bytes, above the limit.
  ExpectError<ELinearBitmap>("Out of memory", [&] { b.Allocate(16384, 65536, F::Bgrx32, 32768); });
  ExpectEmpty(b);
  // A stride and a height both at the int32 maximum have a product far beyond 32 bits. Allocate
  // must report it as out of memory.
  ExpectError<ELinearBitmap>("Out of memory", [&] { b.Allocate(2, 0x7FFFFFFF, F::Indexed8, 0x7FFFFFFF); });
}

TEST(LinearBitmapFill, FillColorPerFormat) {
  const TColor red = MakeColor(255, 0, 0);
  TLinearBitmap gray(3, 2, F::Gray16);
  gray.FillColor(red);
  // The grey of pure red is 2 × 255 / 6 = 85. A 16-bit sample repeats the byte: 85 × 257.
  for (int x = 0; x < 3; ++x) EXPECT_EQ(gray.GetPixelValue(x, 1), 85 * 257);

  TLinearBitmap bgr(3, 2, F::Bgr24);
  bgr.FillColor(MakeColor(10, 20, 30));
  // Bgr24 keeps blue first, so the colour 10, 20, 30 is stored as 30, 20, 10.
  const uint8_t expected[] = {30, 20, 10, 30, 20, 10, 30, 20, 10};
  EXPECT_EQ(std::memcmp(bgr.Row(1), expected, 9), 0);

  TLinearBitmap bgrx(2, 1, F::Bgrx32);
  bgrx.FillColor(MakeColor(10, 20, 30));  // grey level (20 + 60 + 30 + 3) div 6 = 18
  for (int i = 0; i < 8; ++i) EXPECT_EQ(bgrx.Pixels()[i], 18);

  // Colour 0 must clear every byte, including those Fill set beforehand, in each format.
  for (F f : {F::Indexed8, F::Gray16, F::Bgr24, F::Bgrx32}) {
    TLinearBitmap b(5, 3, f);
    b.Fill(0xEE);
    b.FillColor(0);
    for (int i = 0; i < b.Size(); ++i) ASSERT_EQ(b.Pixels()[i], 0);
  }
}

TEST(LinearBitmapConvert, CubeOf332) {
  TLinearBitmap b(1, 1, F::Bgr24);
  b.SetPixelColor(0, 0, MakeColor(200, 100, 50));
  b.ConvertTo(F::Indexed8);
  EXPECT_EQ(b.PixelFormat(), F::Indexed8);
  // The cube index keeps red in the top three bits, green in the next three and blue in the low
  // two: 204 = 6 × 32 + 3 × 4 + 0. Palette entries are stored blue, green, red, with three-bit
  // levels spread over 0 to 255 (6 gives 219, 3 gives 109).
  EXPECT_EQ(b.Pixels()[0], 204);
  EXPECT_EQ(b.Palette()[204], (TPaletteEntry{0, 109, 219}));
  EXPECT_EQ(b.Palette()[255], (TPaletteEntry{255, 255, 255}));
  EXPECT_EQ(b.Palette()[0x9B], (TPaletteEntry{255, 219, 146}));  // red 4, green 6, blue 3
}

// Converts a pseudo-random image and checks every pixel against the definition of the
// formats. Padding bytes of a padded source get a recognisable value that must not leak.
void CheckConversion(F from, F to, int w, int h, int32_t strideExtra) {
  SCOPED_TRACE(testing::Message() << int(from) << "->" << int(to) << " " << w << "x" << h << " pad " << strideExtra);
  TLinearBitmap src;
  // A zero stride means packed. Otherwise each row gets strideExtra spare bytes.
  src.Allocate(w, h, from, strideExtra ? w * PixelSizeOf(from) + strideExtra : 0);
  // Filling first puts 0xCC in the padding, since the loop below writes only pixel bytes. A
  // conversion that read padding would show it.
  src.Fill(0xCC);
  uint32_t seed = 12345;
  for (int y = 0; y < h; ++y) {
    for (int i = 0; i < w * src.PixelSize(); ++i) {
      // A linear congruential sequence whose bits 16 to 23 give each byte, reproducible from the
      // fixed seed.
      seed = seed * 1103515245 + 12345;
      src.Row(y)[i] = static_cast<uint8_t>(seed >> 16);
    }
  }
  if (from == F::Indexed8) {
    // Entry i is (3i, 5i, 7i) taken modulo 256, so neighbouring indices differ in every channel.
    for (int i = 0; i < 256; ++i) src.Palette()[i] = {uint8_t(i * 3), uint8_t(i * 5), uint8_t(i * 7)};
  }
  auto sourceColor = [&](int x, int y) -> TColor {
    const uint8_t* p = src.PixelAddress(x, y);
    // A 16-bit grey sample is taken from its high byte, p[1].
    if (from == F::Gray16) return MakeColor(p[1], p[1], p[1]);
    if (from == F::Indexed8) return PaletteEntryColor(src.Palette()[p[0]]);
    return MakeColor(p[2], p[1], p[0]);
  };
  // The copy is converted so that src stays unchanged as the reference.
  TLinearBitmap dst(src);
  dst.ConvertTo(to);
  ASSERT_EQ(dst.PixelFormat(), to);
  ASSERT_TRUE(dst.IsPacked());
  ASSERT_EQ(dst.Palette() != nullptr, to == F::Indexed8);
  if (to == F::Indexed8 && from == F::Gray16) {
    ASSERT_TRUE(dst.IsGrayScale());
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const TColor c = sourceColor(x, y);
      const uint8_t* p = dst.PixelAddress(x, y);
      if (to == F::Indexed8) {
        // Grey 16-bit keeps its level as the index, read against the grey ramp; the other sources
        // go through the 3-3-2 cube.
        const int expected = from == F::Gray16 ? RedOf(c) : CubeIndex332(RedOf(c), GreenOf(c), BlueOf(c));
        ASSERT_EQ(p[0], expected) << x << "," << y;
      } else {
        ASSERT_EQ(MakeColor(p[2], p[1], p[0]), c) << x << "," << y;
        if (to == F::Bgrx32) {
          ASSERT_EQ(p[3], 0) << x << "," << y;
        }
      }
    }
  }
}

// Every path on odd sizes, packed (one run over the whole buffer, the last pixel at its end)
// and padded (row by row).
TEST(LinearBitmapConvert, AllPathsMatchPerPixelDefinition) {
  // Four sources and three targets, less the three equal pairs, give nine paths; each runs packed
  // and padded. A width of 37 is odd in every pixel size.
  for (int32_t strideExtra : {0, 7}) {
    for (F from : {F::Indexed8, F::Gray16, F::Bgr24, F::Bgrx32}) {
      for (F to : {F::Indexed8, F::Bgr24, F::Bgrx32}) {
        if (from != to) CheckConversion(from, to, 37, 5, strideExtra);
      }
    }
  }
}

// Large images are converted in bands of rows over the cores, bands of 8 MiB and more with
// streaming stores: on one processor and on several, packed and padded, every pixel is exact.
TEST(LinearBitmapConvert, LargeImagesConvertExactly) {
  for (int32_t processors : {1, 3}) {
    SCOPED_TRACE(testing::Message() << processors << " processors");
    // The override holds for one loop pass. Heights such as 1501 and 701 are not multiples of
    // three, so with three processors the bands cannot all hold the same number of rows.
    ProcessorCountOverride cpus(processors);
    CheckConversion(F::Bgr24, F::Bgrx32, 1501, 1501, 0);
    CheckConversion(F::Indexed8, F::Bgr24, 1501, 2001, 0);
    CheckConversion(F::Indexed8, F::Bgr24, 1501, 701, 5);
    CheckConversion(F::Bgr24, F::Indexed8, 1501, 1001, 0);
    CheckConversion(F::Gray16, F::Bgrx32, 999, 701, 3);
  }
}

TEST(LinearBitmapConvert, RefusedAndIgnoredTargets) {
  TLinearBitmap b(2, 2, F::Bgr24);
  // Gray16 is not a conversion target. A refused target leaves the format as it was.
  ExpectError<ELinearBitmap>("Unsupported pixel format", [&] { b.ConvertTo(F::Gray16); });
  ExpectError<ELinearBitmap>("Unsupported pixel format", [&] { b.ConvertTo(F::NoFormat); });
  EXPECT_EQ(b.PixelFormat(), F::Bgr24);
  TLinearBitmap empty;
  // Converting an empty bitmap does nothing; it allocates no image.
  empty.ConvertTo(F::Bgr24);
  ExpectEmpty(empty);
}

TEST(LinearBitmapPixels, AccessClampsAndIgnores) {
  TLinearBitmap b(10, 10, F::Bgr24);
  b.FillColor(0);
  b.SetPixelColor(0, 9, MakeColor(1, 2, 3));
  // Reads clamp coordinates to the edge, so (−5, 1000) reads (0, 9). Writes outside the image are
  // dropped.
  EXPECT_EQ(b.GetPixelColor(-5, 1000), MakeColor(1, 2, 3));
  b.SetPixelColor(-1, 0, MakeColor(9, 9, 9));
  b.SetPixelColor(10, 0, MakeColor(9, 9, 9));
  b.SetPixelValue(0, -1, 200);
  for (int i = 0; i < b.Size(); ++i) {
    // Pixel (0, 9) starts at 9 × 30 = 270 and holds blue 3, green 2, red 1.
    ASSERT_EQ(b.Pixels()[i], i == 270 ? 3 : i == 271 ? 2 : i == 272 ? 1 : 0) << i;
  }
  // The grey value of a colour pixel is (2R + 3G + B + 3) / 6 in integers: (2 + 6 + 3 + 3) / 6 =
  // 2.
  EXPECT_EQ(b.GetPixelValue(0, 9), (2 * 1 + 3 * 2 + 3 + 3) / 6);
  b.SetPixelValue(4, 4, 77);
  EXPECT_EQ(b.GetPixelColor(4, 4), MakeColor(77, 77, 77));

  TLinearBitmap gray(2, 2, F::Gray16);
  gray.SetPixelValue(1, 1, 0x12345);
  // Only the low 16 bits of 0x12345 are stored, and (5, 5) clamps to (1, 1).
  EXPECT_EQ(gray.GetPixelValue(5, 5), 0x2345);
  // Gray16 has no colour access and Bgrx32 no value access. The base Exception type is caught
  // here.
  ExpectError<Exception>("Unsupported pixel format", [&] { gray.GetPixelColor(0, 0); });
  ExpectError<Exception>("Unsupported pixel format", [&] { gray.SetPixelColor(0, 0, 0); });
  TLinearBitmap bgrx(2, 2, F::Bgrx32);
  ExpectError<Exception>("Unsupported pixel format", [&] { bgrx.GetPixelValue(0, 0); });
  ExpectError<Exception>("Unsupported pixel format", [&] { bgrx.SetPixelValue(0, 0, 1); });
  bgrx.Fill(0x77);
  bgrx.SetPixelColor(1, 0, MakeColor(1, 2, 3));
  EXPECT_EQ(bgrx.PixelAddress(1, 0)[3], 0x77);  // the fourth byte is left alone

  TLinearBitmap indexed(1, 1, F::Indexed8);
  for (int i = 0; i < 256; ++i) indexed.Palette()[i] = {0, 0, 0};
  indexed.Palette()[40] = {30, 20, 10};
  indexed.Palette()[41] = {30, 20, 10};
  // The requested colour is one step from entries 40 and 41, both red 10, green 20, blue 30. The
  // lower index is chosen, and reading back yields the palette colour, not the one asked for.
  indexed.SetPixelColor(0, 0, MakeColor(11, 20, 30));
  EXPECT_EQ(indexed.GetPixelValue(0, 0), 40);  // nearest, first of equals
  EXPECT_EQ(indexed.GetPixelColor(0, 0), MakeColor(10, 20, 30));
}

// An empty bitmap reads zero anywhere, ignores writes and stays empty.
TEST(LinearBitmapPixels, EmptyBitmapReadsAsZero) {
  TLinearBitmap empty;
  EXPECT_EQ(empty.GetPixelColor(0, 0), 0u);
  EXPECT_EQ(empty.GetPixelValue(3, -3), 0);
  empty.SetPixelColor(0, 0, 0xFFFFFF);
  empty.SetPixelValue(0, 0, 1);
  ExpectEmpty(empty);
}

TEST(LinearBitmapCanvas, ResizeWithBorderAndNegativeOffsets) {
  auto numbered = [] {
    TLinearBitmap b(4, 4, F::Bgr24);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) b.SetPixelColor(x, y, MakeColor(uint8_t(10 * y + x), 0, 0));
    return b;
  };
  TLinearBitmap grown = numbered();
  // Offsets 1, 1 move old pixel (x, y) to (x + 1, y + 1). The rim left uncovered takes the fill
  // colour.
  grown.ResizeCanvas(6, 6, 1, 1, MakeColor(255, 255, 255));
  ASSERT_EQ(grown.Width(), 6);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) {
      const bool border = x == 0 || y == 0 || x == 5 || y == 5;
      EXPECT_EQ(grown.GetPixelColor(x, y),
                border ? MakeColor(255, 255, 255) : MakeColor(uint8_t(10 * (y - 1) + x - 1), 0, 0));
    }
  }
  TLinearBitmap shifted = numbered();
  // Offsets −2, −2 keep only old pixels 2 to 3 in each direction, placed at 0 to 1.
  shifted.ResizeCanvas(4, 4, -2, -2, MakeColor(0, 0, 7));
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(shifted.GetPixelColor(x, y),
                x < 2 && y < 2 ? MakeColor(uint8_t(10 * (y + 2) + x + 2), 0, 0) : MakeColor(0, 0, 7));
    }
  }
  TLinearBitmap empty;
  // On an empty bitmap the canvas becomes an Indexed8 grey image whose pixels hold the grey of the
  // fill colour, here 90.
  empty.ResizeCanvas(3, 2, 0, 0, MakeColor(90, 90, 90));
  EXPECT_EQ(empty.PixelFormat(), F::Indexed8);
  EXPECT_TRUE(empty.IsGrayScale());
  EXPECT_EQ(empty.GetPixelValue(2, 1), 90);
  // A zero width leaves the bitmap empty.
  empty.ResizeCanvas(0, 5, 0, 0, 0);
  ExpectEmpty(empty);
}

TEST(LinearBitmapCanvas, PlaceImageClipsEveryEdge) {
  TLinearBitmap source(3, 3, F::Indexed8);
  for (int i = 0; i < 9; ++i) source.Pixels()[i] = static_cast<uint8_t>(i + 1);
  struct Case {
    int x, y, max_w, max_h;
    const char* expected;
  };  // target 4x4, '.' = untouched
  // Arguments are x, y, maximum width and maximum height. At (−1, −1) only source rows and columns
  // 1 to 2 land, giving 5 6 over 8 9. At (2, 3) only the top source row fits, cut to two pixels. A
  // maximum of 2 × 1 at (1, 1) writes 1 2. Fully outside offsets and a negative width write
  // nothing.
  const Case cases[] = {
      {-1, -1, 99, 99, "56..89.........."}, {2, 3, 99, 99, "..............12"}, {1, 1, 2, 1, ".....12........."},
      {-3, 0, 99, 99, "................"},  {4, 0, 99, 99, "................"}, {0, 0, -1, 99, "................"},
  };
  for (const Case& c : cases) {
    TLinearBitmap target(4, 4, F::Indexed8);
    target.Fill(0);
    target.PlaceImage(source, c.x, c.y, c.max_w, c.max_h);
    std::string got;
    for (int i = 0; i < 16; ++i) got += target.Pixels()[i] ? char('0' + target.Pixels()[i]) : '.';
    EXPECT_EQ(got, c.expected) << c.x << "," << c.y;
  }
  // Placing an image into itself, shifted down and right, reads the original rows.
  TLinearBitmap self(3, 3, F::Indexed8);
  for (int i = 0; i < 9; ++i) self.Pixels()[i] = static_cast<uint8_t>(i + 1);
  // A top-down row copy would read row 1 after overwriting it and end with 7, 4, 1. The expected
  // last row 7, 4, 5 shows rows are taken from the original.
  self.PlaceImage(self, 1, 1);
  const uint8_t shifted[] = {1, 2, 3, 4, 1, 2, 7, 4, 5};
  EXPECT_EQ(std::memcmp(self.Pixels(), shifted, 9), 0);

  TLinearBitmap other(3, 3, F::Bgr24);
  TLinearBitmap target(4, 4, F::Indexed8);
  // Source and target must share one pixel format.
  ExpectError<ELinearBitmap>("Unsupported pixel format", [&] { target.PlaceImage(other, 0, 0); });
}

TEST(LinearBitmapCopy, AssignFromPaddedCopiesOnlyPixels) {
  TLinearBitmap padded;
  padded.Allocate(3, 4, F::Bgr24, 20);
  padded.Fill(0xAB);
  padded.SetPixelColor(2, 3, MakeColor(1, 2, 3));
  TLinearBitmap copy;
  // The copy is packed: 3 pixels × 3 bytes × 4 rows = 36 bytes. Pixel bytes, including those Fill
  // set, come across; padding does not.
  copy.Assign(padded);
  EXPECT_TRUE(copy.IsPacked());
  EXPECT_EQ(copy.Size(), 36);
  EXPECT_EQ(copy.GetPixelColor(2, 3), MakeColor(1, 2, 3));
  EXPECT_EQ(copy.GetPixelColor(0, 0), MakeColor(0xAB, 0xAB, 0xAB));

  // A padded destination of the same size keeps its stride (Allocate reuses it); the copy
  // must still read only the 9 bytes each packed source row holds.
  TLinearBitmap packed(3, 4, F::Bgr24);
  packed.FillColor(MakeColor(4, 5, 6));
  padded.Assign(packed);
  EXPECT_EQ(padded.BytesPerLine(), 20);
  EXPECT_EQ(padded.GetPixelColor(2, 3), MakeColor(4, 5, 6));
  // Byte 9 is the first padding byte after the 9 pixel bytes of row 3.
  EXPECT_EQ(padded.Row(3)[9], 0xAB);  // padding untouched

  TLinearBitmap indexed(2, 2, F::Indexed8);
  indexed.Palette()[3] = {7, 8, 9};
  TLinearBitmap paletteCopy(indexed);
  EXPECT_EQ(paletteCopy.Palette()[3], (TPaletteEntry{7, 8, 9}));
  // The palette is copied into a buffer of its own, not shared.
  EXPECT_NE(paletteCopy.Palette(), indexed.Palette());

  TLinearBitmap empty;
  paletteCopy.Assign(empty);
  ExpectEmpty(paletteCopy);
}

TEST(LinearBitmapCopy, MoveFromLeavesSourceEmpty) {
  TLinearBitmap source(5, 4, F::Indexed8);
  const uint8_t* pixels = source.Pixels();
  const TPaletteEntry* palette = source.Palette();
  TLinearBitmap target(2, 2, F::Bgr24);
  // The pixel and palette buffers are taken over as they are, not copied. The source ends empty.
  target.MoveFrom(source);
  ExpectEmpty(source);
  EXPECT_EQ(target.Pixels(), pixels);
  EXPECT_EQ(target.Palette(), palette);
  EXPECT_EQ(target.Width(), 5);
  EXPECT_EQ(target.PixelFormat(), F::Indexed8);
  target.MoveFrom(target);  // moving onto itself keeps the image
  EXPECT_EQ(target.Pixels(), pixels);
}

// A descendant that keeps its pixels "elsewhere": MoveFrom must copy and release it.
class TElsewhereBitmap : public TLinearBitmap {
public:
  using TLinearBitmap::TLinearBitmap;
  int releases = 0;
  // Counts each call, then frees through the base class.
  void Release() override {
    ++releases;
    TLinearBitmap::Release();
  }
};

// For this descendant, MoveFrom copies the pixels into new memory and calls Release once on the
// source.
TEST(LinearBitmapCopy, MoveFromDescendantCopiesThenReleases) {
  TElsewhereBitmap source(3, 1, F::Bgr24);
  source.FillColor(MakeColor(4, 5, 6));
  const uint8_t* pixels = source.Pixels();
  TLinearBitmap target;
  target.MoveFrom(source);
  EXPECT_NE(target.Pixels(), pixels);
  EXPECT_EQ(target.GetPixelColor(2, 0), MakeColor(4, 5, 6));
  EXPECT_EQ(source.releases, 1);
  ExpectEmpty(source);
}

TEST(LinearBitmapRows, PackRowsRemovesPadding) {
  TLinearBitmap b;
  // Two Gray16 pixels need 4 bytes; the stride is 9. Packing brings rows to 4 bytes, 12 in all,
  // and the values 1, 1001 and 2001 move with them.
  b.Allocate(2, 3, F::Gray16, 9);
  for (int y = 0; y < 3; ++y) b.SetPixelValue(1, y, 1000 * y + 1);
  b.PackRows();
  EXPECT_EQ(b.BytesPerLine(), 4);
  EXPECT_EQ(b.Size(), 12);
  for (int y = 0; y < 3; ++y) EXPECT_EQ(b.GetPixelValue(1, y), 1000 * y + 1);
}

TEST(LinearBitmapGray, IsGrayScale) {
  TLinearBitmap indexed(2, 2, F::Indexed8);
  EXPECT_TRUE(indexed.IsGrayScale());
  // Both swapped entries are still grey. The result turns false, so an indexed image counts as
  // grey only with the ramp in order.
  std::swap(indexed.Palette()[1], indexed.Palette()[2]);  // grey entries, wrong order
  EXPECT_FALSE(indexed.IsGrayScale());
  TLinearBitmap bgr(2, 2, F::Bgr24);
  bgr.FillColor(MakeColor(9, 9, 9));
  // Bgr24 is grey only while every pixel has equal channels.
  EXPECT_TRUE(bgr.IsGrayScale());
  bgr.SetPixelColor(1, 1, MakeColor(9, 9, 8));
  EXPECT_FALSE(bgr.IsGrayScale());
  // Gray16 counts as grey, Bgrx32 does not, even freshly allocated, and an empty bitmap does not.
  EXPECT_TRUE(TLinearBitmap(1, 1, F::Gray16).IsGrayScale());
  EXPECT_FALSE(TLinearBitmap(1, 1, F::Bgrx32).IsGrayScale());
  EXPECT_FALSE(TLinearBitmap().IsGrayScale());
}

TEST(LinearBitmapPlanes, InterleavesPlanes) {
  TLinearBitmap b(2, 2, F::Bgr24);
  b.Fill(0xEE);
  const uint8_t planes[] = {1, 2, 3, 4, 11, 12, 13, 14};  // blue and green; red is kept
  // Two planes of w × h = 4 bytes fill bytes 0 and 1 of each pixel, blue then green. Red keeps its
  // 0xEE.
  b.AssignPlanes(planes, 2);
  const uint8_t expected[] = {1, 11, 0xEE, 2, 12, 0xEE, 3, 13, 0xEE, 4, 14, 0xEE};
  EXPECT_EQ(std::memcmp(b.Pixels(), expected, 12), 0);

  // The buffer itself holding the planes (a reader that filled it plane by plane).
  const uint8_t planar[] = {1, 2, 3, 4, 11, 12, 13, 14, 21, 22, 23, 24};
  std::memcpy(b.Pixels(), planar, 12);
  // With a null pointer the planes are read from the pixel buffer itself, blue plane first. Pixel
  // (1, 1) takes index 3 of each plane: blue 4, green 14, red 24.
  b.AssignPlanes(nullptr, 7);
  EXPECT_EQ(b.GetPixelColor(1, 1), MakeColor(24, 14, 4));
  EXPECT_EQ(b.GetPixelColor(0, 0), MakeColor(21, 11, 1));
}

}  // namespace
}  // namespace pixtrel
