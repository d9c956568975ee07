#include "processing/texture/TextureSynthesis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/LinearBitmap.h"
#include "processing/texture/NeighborhoodFill.h"
#include "support/ErrorMessage.h"
#include "support/FixtureImages.h"
#include "support/MaskedPsnr.h"

namespace pixtrel {
namespace {

using testing::MessageOf;
using testing::SamePixels;

constexpr int32_t kPeriod = 16;

// A tile of smooth waves with a little noise, repeated: a periodic texture whose every window of
// a few pixels occurs again one period away. Phase shifts the pattern.
TLinearBitmap TiledTexture(int32_t width, int32_t height, TPixelFormat format, int32_t phase = 0) {
  std::mt19937 random(7);
  std::vector<uint8_t> tile(kPeriod * kPeriod * 3);
  for (int32_t y = 0; y < kPeriod; ++y)
    for (int32_t x = 0; x < kPeriod; ++x)
      for (int32_t c = 0; c < 3; ++c) {
        const double wave = std::sin(2 * M_PI * (x + 2 * c) / kPeriod) + std::cos(2 * M_PI * (y * (c + 1)) / kPeriod);
        tile[(y * kPeriod + x) * 3 + c] = static_cast<uint8_t>(128 + 55 * wave + static_cast<int32_t>(random() % 17));
      }
  TLinearBitmap image(width, height, format);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      const uint8_t* texel = &tile[(((y + phase) % kPeriod) * kPeriod + (x + phase) % kPeriod) * 3];
      for (int32_t c = 0; c < image.PixelSize(); ++c) image.Row(y)[x * image.PixelSize() + c] = texel[c];
    }
  return image;
}

// Mask of known pixels (255) with the rectangle Left, Top, Width, Height unknown (0).
TLinearBitmap MaskWithHole(int32_t width, int32_t height, int32_t left, int32_t top, int32_t holeWidth,
                           int32_t holeHeight) {
  TLinearBitmap mask(width, height, TPixelFormat::Indexed8);
  mask.Fill(255);
  for (int32_t y = top; y < top + holeHeight; ++y)
    for (int32_t x = left; x < left + holeWidth; ++x) mask.Row(y)[x] = 0;
  return mask;
}

// What was there is wiped, so nothing but the known pixels can lead to the result.
void Wipe(TLinearBitmap& image, const TLinearBitmap& mask) {
  for (int32_t y = 0; y < image.Height(); ++y)
    for (int32_t x = 0; x < image.Width(); ++x)
      if (mask.Row(y)[x] == 0)
        for (int32_t c = 0; c < image.PixelSize(); ++c) image.Row(y)[x * image.PixelSize() + c] = 0;
}

// PSNR over the pixels where Mask is 0.
double HolePsnr(const TLinearBitmap& result, const TLinearBitmap& original, const TLinearBitmap& mask) {
  return testing::MaskedPsnr(result, original, [&](int32_t x, int32_t y) { return mask.Row(y)[x] == 0; });
}

struct THoleCase {
  const char* name;
  TTextureMethod method;
  TPixelFormat format;
  int32_t texelSize;
  bool withSource;
};

class HoleInPeriodicTexture : public ::testing::TestWithParam<THoleCase> {};

TEST_P(HoleInPeriodicTexture, IsFilledCloseToTheOriginal) {
  const THoleCase& test = GetParam();
  const TLinearBitmap original = TiledTexture(120, 96, test.format);
  const TLinearBitmap source = TiledTexture(64, 64, test.format, 5);
  const TLinearBitmap hole = MaskWithHole(120, 96, 50, 38, 20, 20);
  TLinearBitmap image = original;
  TLinearBitmap mask = hole;
  Wipe(image, mask);
  const TTextureSource sources[] = {{&source}};
  TTextureSynthesisOptions options{.Method = test.method, .TexelSize = test.texelSize, .MatchTolerance = 1};
  if (test.withSource) options.Sources = sources;
  SynthesizeTexture(image, mask, options);
  EXPECT_GE(HolePsnr(image, original, hole), 25.0);
  EXPECT_TRUE(SamePixels(mask, MaskWithHole(120, 96, 0, 0, 0, 0)));
}

INSTANTIATE_TEST_SUITE_P(
    Methods, HoleInPeriodicTexture,
    ::testing::Values(THoleCase{"BlockMatchColor", TTextureMethod::BlockMatch, TPixelFormat::Bgr24, 9, false},
                      THoleCase{"SourceMatchColor", TTextureMethod::SourceMatch, TPixelFormat::Bgr24, 7, true},
                      THoleCase{"SourceMatchGray", TTextureMethod::SourceMatch, TPixelFormat::Indexed8, 7, true},
                      THoleCase{"RandomMatchGray", TTextureMethod::RandomSourceMatch, TPixelFormat::Indexed8, 7, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Everything outside the hole stays as it was, whatever the method.
TEST(TextureSynthesis, LeavesKnownPixelsAlone) {
  const TLinearBitmap original = TiledTexture(40, 30, TPixelFormat::Bgr24);
  const TLinearBitmap hole = MaskWithHole(40, 30, 10, 10, 6, 5);
  for (const TTextureMethod method :
       {TTextureMethod::Median, TTextureMethod::Average, TTextureMethod::Stochastic, TTextureMethod::BlockMatch}) {
    TLinearBitmap image = original;
    TLinearBitmap mask = hole;
    SynthesizeTexture(image, mask, {.Method = method, .TexelSize = 5});
    for (int32_t y = 0; y < 30; ++y) {
      for (int32_t x = 0; x < 40; ++x) {
        if (hole.Row(y)[x] == 0) continue;
        ASSERT_EQ(image.GetPixelColor(x, y), original.GetPixelColor(x, y)) << static_cast<int>(method);
      }
    }
  }
}

// One unknown grey pixel amid the values 10, 20, ..., 80 (and the centre): its 3 x 3 window holds
// those eight, so the median is the element of rank 4 (50) and the mean 45.
TEST(TextureSynthesis, MedianAndAverageOfTheKnownWindow) {
  const uint8_t values[3][3] = {{10, 20, 30}, {40, 0, 50}, {60, 70, 80}};
  for (const auto& [method, expected] :
       {std::pair{TTextureMethod::Median, 50}, std::pair{TTextureMethod::Average, 45}}) {
    TLinearBitmap image(3, 3, TPixelFormat::Indexed8);
    for (int32_t y = 0; y < 3; ++y)
      for (int32_t x = 0; x < 3; ++x) image.Row(y)[x] = values[y][x];
    TLinearBitmap mask = MaskWithHole(3, 3, 1, 1, 1, 1);
    SynthesizeTexture(image, mask, {.Method = method, .TexelSize = 3});
    EXPECT_EQ(image.Row(1)[1], expected);
    EXPECT_EQ(mask.Row(1)[1], 255);
  }
}

// The colour median orders by brightness: of black, a dark red and white, the dark red (rank 1).
TEST(TextureSynthesis, ColorMedianIsTheMiddleBrightness) {
  TLinearBitmap image(3, 1, TPixelFormat::Bgr24);
  image.SetPixelColor(0, 0, 0x000000);
  image.SetPixelColor(2, 0, 0x000080);
  TLinearBitmap mask = MaskWithHole(3, 1, 1, 0, 1, 1);
  TLinearBitmap withWhite(3, 2, TPixelFormat::Bgr24);
  withWhite.Fill(255);
  withWhite.SetPixelColor(0, 0, 0x000000);
  withWhite.SetPixelColor(2, 0, 0x000080);
  TLinearBitmap whiteMask = MaskWithHole(3, 2, 1, 0, 1, 1);
  SynthesizeTexture(withWhite, whiteMask, {.Method = TTextureMethod::Median, .TexelSize = 3});
  // Known: black, dark red and three whites -> rank 2 of five is white.
  EXPECT_EQ(withWhite.GetPixelColor(1, 0), 0xFFFFFFu);
  SynthesizeTexture(image, mask, {.Method = TTextureMethod::Median, .TexelSize = 3});
  // Known: black and dark red -> rank 1 of two is dark red.
  EXPECT_EQ(image.GetPixelColor(1, 0), 0x000080u);
}

// A seed anywhere, also in a corner, grows over the whole image; with one colour known the
// random pick can only be that colour.
TEST(TextureSynthesis, GrowsFromASeed) {
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{10, 7}, std::pair{20, 14}}) {
    TLinearBitmap image(21, 15, TPixelFormat::Bgr24);
    image.Fill(0);
    image.SetPixelColor(x, y, 0x3060C0);
    TLinearBitmap mask(21, 15, TPixelFormat::Indexed8);
    mask.Fill(0);
    mask.Row(y)[x] = 255;
    SynthesizeTexture(image, mask, {.Method = TTextureMethod::Stochastic, .TexelSize = 3});
    for (int32_t row = 0; row < 15; ++row)
      for (int32_t column = 0; column < 21; ++column) ASSERT_EQ(image.GetPixelColor(column, row), 0x3060C0u);
  }
}

TEST(TextureSynthesis, NothingUnknownChangesNothing) {
  const TLinearBitmap original = TiledTexture(20, 20, TPixelFormat::Bgr24);
  TLinearBitmap image = original;
  TLinearBitmap mask = MaskWithHole(20, 20, 0, 0, 0, 0);
  int32_t reports = 0;
  SynthesizeTexture(image, mask, {.Method = TTextureMethod::BlockMatch, .TexelSize = 99, .Progress = [&](const auto&) {
                                    ++reports;
                                    return true;
                                  }});
  EXPECT_TRUE(SamePixels(image, original));
  EXPECT_EQ(reports, 0);
}

// Bad input ends with a message, never a hang; a texel far larger than the image still works
// for the methods that need no blocks.
TEST(TextureSynthesis, BadInputGivesAClearMessage) {
  const std::string nothingBeside = "Nothing to fill from: the unknown area has no known pixel beside it";
  const auto run = [](int32_t width, int32_t height, TPixelFormat format, TLinearBitmap mask,
                      TTextureSynthesisOptions options) {
    TLinearBitmap image = TiledTexture(width, height, format);
    return MessageOf([&] { SynthesizeTexture(image, mask, options); });
  };
  const TTextureSynthesisOptions median{.Method = TTextureMethod::Median, .TexelSize = 3};
  const TTextureSynthesisOptions blocks{.Method = TTextureMethod::BlockMatch, .TexelSize = 15};
  EXPECT_EQ(run(30, 20, TPixelFormat::Bgr24, MaskWithHole(30, 20, 0, 0, 30, 20), median), nothingBeside);
  EXPECT_EQ(run(1, 1, TPixelFormat::Bgr24, MaskWithHole(1, 1, 0, 0, 1, 1), median), nothingBeside);
  EXPECT_EQ(run(1, 1, TPixelFormat::Bgr24, MaskWithHole(1, 1, 0, 0, 0, 0), median), "");
  EXPECT_EQ(run(30, 20, TPixelFormat::Bgr24, MaskWithHole(30, 20, 0, 0, 30, 20), blocks),
            "Texel size too large for image");
  EXPECT_EQ(run(20, 20, TPixelFormat::Bgr24, MaskWithHole(20, 20, 5, 5, 3, 3), blocks),
            "Texel size too large for image");
  EXPECT_EQ(run(20, 20, TPixelFormat::Indexed8, MaskWithHole(20, 20, 5, 5, 3, 3), blocks), "Method not supported");
  EXPECT_EQ(run(20, 20, TPixelFormat::Bgr24, MaskWithHole(20, 20, 5, 5, 3, 3), {.TexelSize = 4}),
            "Texel size must be an odd number from 3 to 99");
  EXPECT_EQ(run(20, 20, TPixelFormat::Bgr24, MaskWithHole(20, 20, 5, 5, 3, 3), {.Method = TTextureMethod::SourceMatch}),
            "No texture source to match against");
  EXPECT_EQ(run(20, 20, TPixelFormat::Bgr24, MaskWithHole(7, 20, 0, 0, 7, 20), median), "Invalid bitmap size");
  EXPECT_EQ(run(4, 3, TPixelFormat::Bgr24, MaskWithHole(4, 3, 1, 1, 2, 1),
                {.Method = TTextureMethod::Average, .TexelSize = 99}),
            "");
}

// A progress callback that says stop ends the run silently after the ring in hand; the rings
// before it stay filled.
TEST(TextureSynthesis, StoppingKeepsTheRingsDone) {
  TLinearBitmap image = TiledTexture(40, 40, TPixelFormat::Bgr24);
  TLinearBitmap mask = MaskWithHole(40, 40, 10, 10, 20, 20);
  int32_t rings = 0;
  const auto stopAfterTwoRings = [&](const TTextureProgress& progress) { return !progress.Repaint || ++rings < 2; };
  EXPECT_THROW(
      SynthesizeTexture(image, mask, {.Method = TTextureMethod::Median, .TexelSize = 3, .Progress = stopAfterTwoRings}),
      EAbort);
  int32_t filled = 0;
  for (int32_t y = 0; y < 40; ++y)
    for (int32_t x = 0; x < 40; ++x) filled += mask.Row(y)[x] == 255 && (x >= 10 && x < 30 && y >= 10 && y < 30);
  // Two rings around a 20 x 20 hole: 76 + 68 pixels.
  EXPECT_EQ(filled, 76 + 68);
}

// A candidate budget of one still fills every pixel, and in finite time.
TEST(TextureSynthesis, TinyBudgetStillFills) {
  const TLinearBitmap source = TiledTexture(64, 64, TPixelFormat::Bgr24);
  const TTextureSource sources[] = {{&source}};
  for (const TTextureMethod method : {TTextureMethod::SourceMatch, TTextureMethod::BlockMatch}) {
    TLinearBitmap image = TiledTexture(64, 64, TPixelFormat::Bgr24);
    TLinearBitmap mask = MaskWithHole(64, 64, 20, 20, 10, 10);
    SynthesizeTexture(image, mask, {.Method = method, .TexelSize = 5, .Sources = sources, .CandidateBudget = 1});
    EXPECT_TRUE(SamePixels(mask, MaskWithHole(64, 64, 0, 0, 0, 0)));
  }
}

// The split of a ring over the threads never shows in the result.
TEST(TextureSynthesis, SameBytesForOneAndTwoThreads) {
  const TLinearBitmap source = TiledTexture(48, 48, TPixelFormat::Bgr24, 3);
  const TTextureSource sources[] = {{&source}};
  const auto synthesize = [&](int32_t threads, TTextureMethod method) {
    ProcessorCountOverride processors(threads);
    TLinearBitmap image = TiledTexture(80, 64, TPixelFormat::Bgr24);
    TLinearBitmap mask = MaskWithHole(80, 64, 30, 20, 16, 18);
    SynthesizeTexture(image, mask,
                      {.Method = method, .TexelSize = 7, .MatchTolerance = 20, .Sources = sources, .Seed = 11});
    return image;
  };
  for (const TTextureMethod method :
       {TTextureMethod::Stochastic, TTextureMethod::RandomSourceMatch, TTextureMethod::BlockMatch}) {
    EXPECT_TRUE(SamePixels(synthesize(1, method), synthesize(2, method))) << static_cast<int>(method);
  }
  const auto neighborhood = [](int32_t threads) {
    ProcessorCountOverride processors(threads);
    TLinearBitmap image = TiledTexture(80, 64, TPixelFormat::Bgr24);
    TLinearBitmap unknown(80, 64, TPixelFormat::Indexed8);
    unknown.Fill(0);
    for (int32_t y = 20; y < 38; ++y)
      for (int32_t x = 30; x < 46; ++x) unknown.Row(y)[x] = 255;
    FillFromNeighborhood(image, unknown);
    return image;
  };
  EXPECT_TRUE(SamePixels(neighborhood(1), neighborhood(2)));
}

// Hole filling over a mask whose non-zero pixels are the hole, as the painting tools use it.
TEST(TextureSynthesis, OverAMaskFillsTheMarkedPixels) {
  const TLinearBitmap original = TiledTexture(120, 96, TPixelFormat::Bgr24);
  TLinearBitmap hole(120, 96, TPixelFormat::Indexed8);
  hole.Fill(0);
  for (int32_t y = 40; y < 56; ++y)
    for (int32_t x = 50; x < 66; ++x) hole.Row(y)[x] = 1;
  TLinearBitmap image = original;
  for (int32_t y = 40; y < 56; ++y)
    for (int32_t x = 50; x < 66; ++x) image.SetPixelColor(x, y, 0);
  TextureSynthesisOverMask(image, hole, {.Method = TTextureMethod::SourceMatch, .TexelSize = 9});
  EXPECT_GE(HolePsnr(image, original, MaskWithHole(120, 96, 50, 40, 16, 16)), 25.0);
}

// The neighbourhood fill continues a smooth gradient into a hole and refuses other formats.
TEST(NeighborhoodFill, ContinuesAGradient) {
  TLinearBitmap original(60, 40, TPixelFormat::Bgr24);
  for (int32_t y = 0; y < 40; ++y)
    for (int32_t x = 0; x < 60; ++x)
      original.SetPixelColor(x, y, static_cast<TColor>((2 * x) | ((3 * y) << 8) | (100 << 16)));
  TLinearBitmap image = original;
  TLinearBitmap unknown(60, 40, TPixelFormat::Indexed8);
  unknown.Fill(0);
  for (int32_t y = 15; y < 25; ++y)
    for (int32_t x = 25; x < 35; ++x) {
      unknown.Row(y)[x] = 255;
      image.SetPixelColor(x, y, 0);
    }
  FillFromNeighborhood(image, unknown);
  EXPECT_GE(HolePsnr(image, original, MaskWithHole(60, 40, 25, 15, 10, 10)), 30.0);
  TLinearBitmap gray(8, 8, TPixelFormat::Indexed8);
  EXPECT_EQ(MessageOf([&] { FillFromNeighborhood(gray, unknown); }), "Unsupported pixel format");
  TLinearBitmap allUnknown(60, 40, TPixelFormat::Indexed8);
  allUnknown.Fill(255);
  EXPECT_EQ(MessageOf([&] { FillFromNeighborhood(image, allUnknown); }),
            "Nothing to fill from: the unknown area has no known pixel beside it");
}

}  // namespace
}  // namespace pixtrel
