// Rendering of the view into the back buffer: against numpy block means, against a naive
// per-pixel formula for the other modes, across thread counts, and the out-of-image pattern.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "app/view/LinearLightTable.h"
#include "app/view/ViewRenderer.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/LinearBitmap.h"
#include "support/Files.h"

namespace pixtrel {
namespace {

// The generator of tests/data/view/make_reduction_reference.py: byte = state >> 56 after each
// step of a 64-bit linear congruential generator.
TLinearBitmap RandomImage(int32_t width, int32_t height, TPixelFormat format, uint64_t seed) {
  // Each byte takes the top 8 bits of the generator state after one step, in row order.
  TLinearBitmap image(width, height, format);
  uint64_t state = seed;
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* row = image.RowAddress(y);
    // Only Width * PixelSize bytes are filled per row, so any row padding is left alone and the
    // byte sequence stays the same as in the reference script.
    for (int32_t i = 0; i < width * image.PixelSize(); ++i) {
      state = state * 6364136223846793005ULL + 1442695040888963407ULL;
      row[i] = static_cast<uint8_t>(state >> 56);
    }
  }
  // Indexed8 images get a fixed palette with distinct entries, with i * 7 wrapping within a byte,
  // so reduced averages of indexes differ from averages of colors.
  if (format == TPixelFormat::Indexed8)
    for (int32_t i = 0; i < 256; ++i)
      image.Palette()[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 7)};
  return image;
}

// The image and client sizes and the zoom are set before the scroll, so SetScroll clamps against
// the final scroll ranges.
TViewGeometry View(const TLinearBitmap& image, int32_t zoom, int32_t clientWidth, int32_t clientHeight,
                   int32_t scrollX = 0, int32_t scrollY = 0) {
  TViewGeometry view;
  view.SetImageSize(image.Width(), image.Height());
  view.SetClientSize(clientWidth, clientHeight);
  view.SetZoom(zoom);
  view.SetScroll(scrollX, scrollY);
  return view;
}

// RenderView writes into the buffer it is given; the default settings give the plain averaging
// rule.
TLinearBitmap Render(const TLinearBitmap& image, const TViewGeometry& view, TRenderSettings settings = {}) {
  TLinearBitmap backBuffer;
  RenderView(image, view, settings, backBuffer);
  return backBuffer;
}

// The back buffer's pixels without the row padding.
std::vector<uint8_t> Pixels(const TLinearBitmap& buffer) {
  // Copies Width * 3 bytes per row, so the padding that keeps rows four-byte aligned never takes
  // part in a comparison.
  std::vector<uint8_t> bytes;
  for (int32_t y = 0; y < buffer.Height(); ++y)
    bytes.insert(bytes.end(), buffer.RowAddress(y), buffer.RowAddress(y) + buffer.Width() * 3);
  return bytes;
}

std::vector<uint8_t> Reference(const char* name) {
  return testing::ReadFileBytes(std::filesystem::path(PIXTREL_TEST_DATA) / "view" / name);
}

// Counts differing bytes (so a failure says how much is wrong, not just that something is).
size_t Differences(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  // A size mismatch counts as the longer length, so it can never report zero differences.
  if (a.size() != b.size()) return std::max(a.size(), b.size());
  size_t count = 0;
  for (size_t i = 0; i < a.size(); ++i) count += a[i] != b[i];
  return count;
}

// A 1000 x 800 image at zoom -4 gives 250 x 200 output pixels, each the mean of one 4 x 4 block.
// The ASSERT_GT ensures the linear-light table changes more than 10000 bytes, so matching one
// reference cannot also pass the other.
TEST(ViewRenderer, QuarterViewEqualsNumpyBlockMeans) {
  const TLinearBitmap image = RandomImage(1000, 800, TPixelFormat::Bgr24, 20261213);
  const TViewGeometry view = View(image, -4, 250, 200);
  const std::vector<uint8_t> plain = Reference("reduce4_gamma1.bin");
  const std::vector<uint8_t> linear = Reference("reduce4_gamma22.bin");
  ASSERT_EQ(plain.size(), 250u * 200 * 3);
  ASSERT_EQ(linear.size(), plain.size());
  ASSERT_GT(Differences(plain, linear), 10000u);  // the two rules really differ on this image

  EXPECT_EQ(Differences(Pixels(Render(image, view)), plain), 0u);
  const TLinearLightTable table(2.2);
  EXPECT_EQ(Differences(Pixels(Render(image, view, {false, &table})), linear), 0u);
}

// Sixty-four equal values averaged through a 2.2 table must convert back to the same bytes, so the
// table's way into linear light and back out keeps 200, 100 and 30.
TEST(ViewRenderer, UniformBlocksKeepTheirColorInLinearLight) {
  TLinearBitmap image(64, 64, TPixelFormat::Bgr24);
  image.FillColor(MakeColor(200, 100, 30));
  const TLinearLightTable table(2.2);
  const TLinearBitmap buffer = Render(image, View(image, -8, 8, 8), {false, &table});
  for (int32_t x = 0; x < 8; ++x) EXPECT_EQ(buffer.GetPixelColor(x, 5), MakeColor(200, 100, 30));
}

// Image pixel shown at a client point, by the mapping alone (magnified and sampled views).
TColor ShownColor(const TLinearBitmap& image, const TViewGeometry& view, int32_t x, int32_t y) {
  // ScreenToImage already applies the scroll, so x and y are client coordinates.
  const TViewPoint p = view.ScreenToImage({x, y});
  return image.GetPixelColor(p.x, p.y);
}

// Covers 1:1, magnified and fast sampled reductions in both formats. Only client points whose view
// coordinate lies within DisplayRight and DisplayBottom are checked, since points beyond them show
// the pattern.
TEST(ViewRenderer, MagnifiedCopiedAndSampledViewsShowTheMappedPixel) {
  const struct {
    int32_t zoom, scrollX, scrollY;
    bool fast;
  } cases[] = {{1, 0, 0, false},   {1, 7, 3, false}, {3, 5, 4, false},
               {8, 16, 24, false}, {-3, 2, 1, true}, {-16, 0, 0, true}};
  for (const TPixelFormat format : {TPixelFormat::Bgr24, TPixelFormat::Indexed8}) {
    const TLinearBitmap image = RandomImage(61, 47, format, 7);
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message() << "zoom " << c.zoom << " format " << static_cast<int>(format));
      const TViewGeometry view = View(image, c.zoom, 40, 30, c.scrollX, c.scrollY);
      const TLinearBitmap buffer = Render(image, view, {c.fast, nullptr});
      int32_t mismatches = 0;
      for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x)
          if (x + view.ScrollX() <= view.DisplayRight() && y + view.ScrollY() <= view.DisplayBottom())
            mismatches += buffer.GetPixelColor(x, y) != ShownColor(image, view, x, y);
      EXPECT_EQ(mismatches, 0);
    }
  }
}

// Rendering an Indexed8 image must give the same bytes as rendering its Bgr24 conversion, with and
// without a 1.8 table. So block means use palette colors, not index values.
TEST(ViewRenderer, PaletteImagesAverageLikeTheirColorConversion) {
  const TLinearBitmap indexed = RandomImage(90, 70, TPixelFormat::Indexed8, 99);
  TLinearBitmap color(indexed);
  color.ConvertTo(TPixelFormat::Bgr24);
  const TLinearLightTable table(1.8);
  for (const int32_t zoom : {-2, -3, -7}) {
    for (const TLinearLightTable* linear : {static_cast<const TLinearLightTable*>(nullptr), &table}) {
      SCOPED_TRACE(zoom);
      const TViewGeometry view = View(indexed, zoom, 33, 29, 1, 2);
      EXPECT_EQ(Pixels(Render(indexed, view, {false, linear})), Pixels(Render(color, view, {false, linear})));
    }
  }
}

// Each ProcessorCountOverride lives in its own block, so the one-thread setting ends before the
// two-thread render starts. The cases cover copy, magnify, average, fast sampling and linear
// light.
TEST(ViewRenderer, OneThreadEqualsTwoThreads) {
  const TLinearBitmap image = RandomImage(700, 500, TPixelFormat::Bgr24, 3);
  const TLinearLightTable table(2.2);
  const struct {
    int32_t zoom;
    TRenderSettings settings;
  } cases[] = {{1, {}}, {5, {}}, {-4, {}}, {-4, {true, nullptr}}, {-5, {false, &table}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zoom);
    const TViewGeometry view = View(image, c.zoom, 320, 260, 30, 20);
    TLinearBitmap single, dual;
    {
      ProcessorCountOverride one(1);
      single = Render(image, view, c.settings);
    }
    {
      ProcessorCountOverride two(2);
      dual = Render(image, view, c.settings);
    }
    EXPECT_EQ(Pixels(single), Pixels(dual));
  }
}

// At 2:1 the 10 x 10 image covers view pixels 0..19. With scroll 6, client x = 14 is view column
// 20, which lies outside the image. Outside points are blue only where both the view x and y are
// odd, so (14, 21) is blue and (14, 20) is black.
TEST(ViewRenderer, OutsideTheImageIsBlackWithBlueOnOddViewPixels) {
  TLinearBitmap image(10, 10, TPixelFormat::Bgr24);
  image.FillColor(MakeColor(255, 255, 255));
  // 2:1 shows 20 x 20 view pixels; scrolled by 6 the client shows view columns 6..20.
  const TViewGeometry view = View(image, 2, 15, 25, 6, 0);
  ASSERT_EQ(view.ScrollX(), 6);
  const TLinearBitmap buffer = Render(image, view);
  for (int32_t y = 0; y < 25; ++y) {
    for (int32_t x = 0; x < 15; ++x) {
      const int32_t viewX = x + 6;
      const bool inside = viewX < 20 && y < 20;
      const TColor expected =
          inside ? MakeColor(255, 255, 255) : ((viewX % 2 == 1 && y % 2 == 1) ? MakeColor(0, 0, kPatternBlue) : 0);
      ASSERT_EQ(buffer.GetPixelColor(x, y), expected) << x << "," << y;
    }
  }
}

// 10 div 3 = 3 and 7 div 3 = 2 whole blocks are shown. Client (3, 1) lies past them with odd x and
// y, so it is blue; (2, 2) has an even y, so it is black.
TEST(ViewRenderer, ReducedViewsLeaveThePartialBlockToThePattern) {
  TLinearBitmap image(10, 7, TPixelFormat::Bgr24);
  image.FillColor(MakeColor(9, 9, 9));
  const TLinearBitmap buffer = Render(image, View(image, -3, 5, 3));  // 3 x 2 blocks shown
  EXPECT_EQ(buffer.GetPixelColor(2, 1), MakeColor(9, 9, 9));
  EXPECT_EQ(buffer.GetPixelColor(3, 1), MakeColor(0, 0, kPatternBlue));
  EXPECT_EQ(buffer.GetPixelColor(2, 2), 0u);
}

// A Bgrx32 image and an empty bitmap both get only the pattern: odd (1, 1) is blue and (0, 1) is
// black.
TEST(ViewRenderer, UndrawableImagesShowOnlyThePattern) {
  for (const TPixelFormat format : {TPixelFormat::Bgrx32, TPixelFormat::NoFormat}) {
    TLinearBitmap image;
    if (format != TPixelFormat::NoFormat) {
      image.Allocate(8, 8, format);
      image.Fill(200);
    }
    const TLinearBitmap buffer = Render(image, View(image, 1, 4, 4));
    EXPECT_EQ(buffer.GetPixelColor(1, 1), MakeColor(0, 0, kPatternBlue));
    EXPECT_EQ(buffer.GetPixelColor(0, 1), 0u);
  }
}

// One buffer is reused across widths. Width 1 needs 3 bytes and width 5 needs 15, and each row
// length must still reach a multiple of 4.
TEST(ViewRenderer, BackBufferRowsAreFourByteAligned) {
  TLinearBitmap image(5, 5, TPixelFormat::Bgr24);
  image.Fill(0);
  TLinearBitmap buffer;
  for (const int32_t width : {1, 2, 3, 5, 250}) {
    RenderView(image, View(image, 1, width, 3), {}, buffer);
    EXPECT_EQ(buffer.Width(), width);
    EXPECT_EQ(buffer.BytesPerLine() % 4, 0);
    EXPECT_GE(buffer.BytesPerLine(), width * 3);
  }
}

}  // namespace
}  // namespace pixtrel
