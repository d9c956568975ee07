/*
 * Checks the PNG row filters and the lossy quantisers. Each filter is applied and undone over
 * random rows of several pixel sizes. The adaptive chooser is tried on rows whose scores and ties
 * are known. The direct and palette quantisers run on generated images, and the test checks which
 * pixels they may change, by how much, and which filter type they return.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "formats/png/PNGFilters.h"
#include "formats/png/PNGLossy.h"

using namespace pixtrel::png;

TEST(PNGFilters, UnfilteringUndoesEveryFilterForEveryPixelSize) {
  std::mt19937 random(7);
  // The distance is the step back to the same byte of the previous pixel, and rows hold whole
  // pixels: distance 3 gives 3 * 37 = 111 bytes, distance 1 gives 37 + 3 = 40.
  for (size_t distance : {1, 2, 3, 4, 6, 8, 5}) {
    const size_t size = distance * 37 + (distance == 1 ? 3 : 0);
    std::vector<uint8_t> previous(size), row(size), filtered(size);
    for (auto& b : previous) b = static_cast<uint8_t>(random());
    // Mostly 200 with about one byte in seven random, so each filter meets both flat stretches and
    // jumps.
    for (auto& b : row) b = static_cast<uint8_t>(random() % 7 == 0 ? random() : 200);
    for (int type = 0; type < kFilterTypeCount; ++type) {
      FilterRow(static_cast<FilterType>(type), row.data(), previous.data(), size, distance, filtered.data());
      // Undoing works in place on the filtered bytes, so afterwards they must equal the original
      // row again.
      ASSERT_TRUE(UnfilterRow(static_cast<uint8_t>(type), filtered.data(), previous.data(), size, distance));
      EXPECT_EQ(filtered, row) << "type " << type << " distance " << distance;
    }
  }
  std::vector<uint8_t> row(4), previous(4);
  // PNG defines filter types 0 to 4 only, so type 5 must be refused.
  EXPECT_FALSE(UnfilterRow(5, row.data(), previous.data(), 4, 1));
}

TEST(PNGFilters, AdaptiveChoiceScoresAndBreaksTiesTowardTheLowerFilter) {
  const size_t size = 12, distance = 3;
  // ChooseFilter leaves each filter's output in scratch, the one for type t at offset t * size,
  // which the last loop of this test reads.
  std::vector<uint8_t> scratch(kFilterTypeCount * size);
  const std::vector<uint8_t> zeros(size, 0);
  // A first row of equal non-zero bytes: Sub and Paeth leave only the first pixel, Sub wins.
  const std::vector<uint8_t> flat(size, 90);
  // With a zero row above, Paeth predicts from the left byte just as Sub does, so both give 90,
  // 90, 90 and nine zeros, and the tie goes to Sub, the lower type.
  EXPECT_EQ(ChooseFilter(-1, flat.data(), zeros.data(), size, distance, scratch.data()), FilterSub);
  // Any other negative mode scores all filters alike, so None wins.
  EXPECT_EQ(ChooseFilter(-7, flat.data(), zeros.data(), size, distance, scratch.data()), FilterNone);
  // Count runs: a row equal to the row above gives 12 zeros under Up, the longest run.
  std::vector<uint8_t> noisy(size);
  // Bytes step by 71 modulo 256 (13, 84, 155, 226, 41, ...). Sub turns them into 213 repeated from
  // the fourth byte on, a run of nine. With the row above equal to the row, Paeth's predictor is
  // always the byte above, so Paeth gives twelve zeros just as Up does, and the tie goes to Up,
  // the lower type.
  for (size_t i = 0; i < size; ++i) noisy[i] = static_cast<uint8_t>(i * 71 + 13);
  const FilterType chosen = ChooseFilter(-2, noisy.data(), noisy.data(), size, distance, scratch.data());
  EXPECT_EQ(chosen, FilterUp);
  // The chosen filter's slot in scratch holds its output, all zeros here.
  for (size_t i = 0; i < size; ++i) EXPECT_EQ(scratch[chosen * size + i], 0);
}

namespace {

// Each byte is x * 3 + y * 2 plus noise from 0 to 8, wrapped to a byte, with x counting bytes: at
// x = 10, y = 5 it lies between 40 and 48.
std::vector<uint8_t> RandomImage(int width, int height, int bpp, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> pixels(static_cast<size_t>(width * height * bpp));
  // Smooth ramps with noise, where the quantiser has something to do.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width * bpp; ++x)
      pixels[static_cast<size_t>(y * width * bpp + x)] = static_cast<uint8_t>(x * 3 + y * 2 + random() % 9);
  return pixels;
}

}  // namespace

TEST(PNGLossy, DirectImagesKeepEdgesStayWithinToleranceAndAvoidTheTransparentColor) {
  const int width = 40, height = 30;
  for (int bpp : {1, 3})
    for (int tolerance : {1, 4, 30}) {
      auto original = RandomImage(width, height, bpp, 11u + static_cast<unsigned>(tolerance));
      // Choose a transparent colour that occurs in the image, so the rule is exercised.
      const uint8_t* probe = original.data() + static_cast<size_t>((5 * width + 5) * bpp);
      // For three bytes the first byte goes highest, the same packing used for every pixel below,
      // so comparisons with it are exact.
      const int32_t transparent = bpp == 1 ? probe[0] : (probe[2] | probe[1] << 8 | probe[0] << 16);
      auto image = original;
      const PixelPlane plane{image.data(), static_cast<size_t>(width * bpp), width, height};
      // The quantiser changes the plane in place and must report FilterAverage.
      EXPECT_EQ(QuantizeDirectImage(plane, bpp, tolerance, transparent), FilterAverage);
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          const size_t i = static_cast<size_t>((y * width + x) * bpp);
          const uint8_t* before = original.data() + i;
          const uint8_t* after = image.data() + i;
          const int32_t colorBefore = bpp == 1 ? before[0] : (before[2] | before[1] << 8 | before[0] << 16);
          const int32_t colorAfter = bpp == 1 ? after[0] : (after[2] | after[1] << 8 | after[0] << 16);
          // The first row and column, and pixels that had the transparent colour, must come
          // through unchanged.
          if (y == 0 || x == 0 || colorBefore == transparent) {
            ASSERT_EQ(colorAfter, colorBefore) << x << "," << y;
            continue;
          }
          // Any other pixel may move, but never onto the transparent colour, and each byte by at
          // most tolerance + 1.
          ASSERT_NE(colorAfter, transparent) << x << "," << y;
          for (int c = 0; c < bpp; ++c) ASSERT_LE(std::abs(after[c] - before[c]), tolerance + 1);
        }
      // Catches a quantiser that would pass these checks by changing nothing.
      EXPECT_NE(image, original) << "tolerance " << tolerance << " changed nothing";
    }
}

TEST(PNGLossy, PaletteImagesAreReorderedByBrightnessWithTheTransparentIndexKept) {
  const int width = 16, height = 16;
  for (int32_t transparent : {-1, 9}) {
    uint8_t palette[768];
    std::mt19937 random(3);
    for (auto& b : palette) b = static_cast<uint8_t>(random());
    // Entry 9 occupies bytes 27 to 29, and is kept to check that it stays in place when 9 is the
    // transparent index.
    const std::vector<uint8_t> entry9(palette + 27, palette + 30);
    std::vector<uint8_t> pixels(width * height);
    for (auto& p : pixels) p = static_cast<uint8_t>(random());
    auto colors = [&] {
      std::vector<uint8_t> out;
      for (uint8_t p : pixels) out.insert(out.end(), palette + 3 * p, palette + 3 * p + 3);
      return out;
    };
    const auto colorsBefore = colors();

    // Tolerance 1 only merges identical colours, so every pixel keeps its colour.
    const PixelPlane plane{pixels.data(), width, width, height};
    // The call may rewrite both the indices and the palette, so the check compares expanded
    // colours rather than indices.
    EXPECT_EQ(QuantizePaletteImage(plane, palette, 1, transparent), FilterPaeth);
    EXPECT_EQ(colors(), colorsBefore);
    // Weights an entry's third byte by 2, its second by 3 and its first by 1: bytes (10, 20, 30)
    // score 2 * 30 + 3 * 20 + 10 = 130.
    auto key = [&](int i) { return 2 * palette[3 * i + 2] + 3 * palette[3 * i + 1] + palette[3 * i]; };
    if (transparent < 0) {
      // Without a transparent index, all 256 entries must be in non-decreasing key order.
      for (int i = 1; i < 256; ++i) EXPECT_LE(key(i - 1), key(i)) << i;
    } else {
      EXPECT_EQ(std::vector<uint8_t>(palette + 27, palette + 30), entry9);
    }
  }
}
