#include "processing/reduction/ConvertTo256.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "base/Exceptions.h"
#include "image/ColorCount.h"
#include "image/ColorQuantizer.h"
#include "image/LoaderRegistry.h"
#include "processing/reduction/ReductionFixtures.h"
#include "support/RandomImages.h"

namespace pixtrel {
namespace {

using testing::ColorAt;
using testing::Psnr;

TLinearBitmap Rose() {
  BitmapLoaders();
  TLinearBitmap rose;
  rose.LoadFromFile(std::string(PIXTREL_TEST_DATA) + "/colour/rose.png");
  rose.ConvertTo(TPixelFormat::Bgr24);
  return rose;
}

// ImageMagick's PSNR for the rose at 256 colours (make_references.sh), by method name.
std::map<std::string, double> ReferencePsnr() {
  std::ifstream in(std::string(PIXTREL_TEST_DATA) + "/reduction/rose_256_psnr.txt");
  std::map<std::string, double> psnr;
  std::string name;
  for (double value; in >> name >> value;) psnr[name] = value;
  return psnr;
}

TEST(ConvertTo256, ImageOfAtMost256ColorsIsMappedExactly) {
  TLinearBitmap image(20, 10, TPixelFormat::Bgr24);  // 200 colours
  for (int32_t y = 0; y < 10; ++y)
    for (int32_t x = 0; x < 20; ++x) image.SetPixelColor(x, y, MakeColor(uint8_t(x * 13), uint8_t(y * 25), 77));
  for (auto method : {TReductionMethod::FloydSteinberg, TReductionMethod::IgsHigh}) {
    TLinearBitmap result = image;
    ConvertTo256(result, method);
    ASSERT_EQ(result.PixelFormat(), TPixelFormat::Indexed8);
    for (int32_t y = 0; y < 10; ++y)
      for (int32_t x = 0; x < 20; ++x) ASSERT_EQ(ColorAt(result, x, y), ColorAt(image, x, y));
  }
  EXPECT_THROW(ConvertTo256(image, static_cast<TReductionMethod>(6)), Exception);
}

// Every method gives an 8-bit image; the quantiser's methods come within 1 dB of ImageMagick's
// own reduction of the same photo, or beat it.
TEST(ConvertTo256, EveryMethodOnAPhoto) {
  const TLinearBitmap rose = Rose();
  ASSERT_GT(CountColors(rose), 256);
  const std::map<std::string, double> reference = ReferencePsnr();
  ASSERT_EQ(reference.size(), 2u);
  const struct {
    TReductionMethod method;
    double minimumPsnr;
  } cases[] = {{TReductionMethod::Nearest, reference.at("nearest") - 1},
               {TReductionMethod::Burkes, reference.at("floyd-steinberg") - 1},
               {TReductionMethod::FloydSteinberg, reference.at("floyd-steinberg") - 1},
               {TReductionMethod::IgsHigh, 25},
               {TReductionMethod::IgsMedium, 25},
               {TReductionMethod::IgsLow, 25}};
  for (const auto& c : cases) {
    TLinearBitmap image = rose;
    ConvertTo256(image, c.method);
    ASSERT_EQ(image.PixelFormat(), TPixelFormat::Indexed8);
    const double psnr = Psnr(rose, image);
    EXPECT_GE(psnr, c.minimumPsnr) << static_cast<int>(c.method);
    RecordProperty("psnr_method_" + std::to_string(static_cast<int>(c.method)), std::to_string(psnr));
  }
}

// "Include Windows system colors": the last 20 entries are the system colours, whichever pixels
// use them; the other 236 still follow the photo closely.
TEST(ConvertTo256, SystemColorsTakeTheLastEntriesOfTheOptimisedPalette) {
  const TLinearBitmap rose = Rose();
  TLinearBitmap with = rose;
  TLinearBitmap without = rose;
  ConvertTo256(with, TReductionMethod::FloydSteinberg, nullptr, true);
  ConvertTo256(without, TReductionMethod::FloydSteinberg);
  int32_t differing = 0;
  for (size_t i = 0; i < kSystemColors.size(); ++i) {
    const TPaletteEntry& entry = with.Palette()[236 + i];
    EXPECT_EQ(PaletteEntryColor(entry), kSystemColors[i]) << i;
    differing += PaletteEntryColor(without.Palette()[236 + i]) != kSystemColors[i];
  }
  EXPECT_GT(differing, 0);
  EXPECT_GT(Psnr(rose, with), Psnr(rose, without) - 1.0);
}

// Diffusion carries the error on: a flat colour between two palette entries comes out as a mix
// of both whose mean is the colour, where nearest colour gives one flat entry.
TEST(DitherToPalette, DiffusionKeepsTheMeanOfAFlatColor) {
  TLinearBitmap flat(128, 128, TPixelFormat::Bgr24);  // large enough that the edges lose little
  flat.FillColor(MakeColor(64, 64, 64));
  TPalette palette{};
  palette[1] = {255, 255, 255};
  for (auto method : {TDitherMethod::FloydSteinberg, TDitherMethod::Burkes, TDitherMethod::Nearest}) {
    TLinearBitmap result;
    DitherToPalette(flat, result, palette, method);
    double white = 0;
    for (int32_t i = 0; i < result.Size(); ++i) white += result.Pixels()[i];
    const double mean = 255 * white / result.Size();
    if (method == TDitherMethod::Nearest)
      EXPECT_EQ(mean, 0);
    else
      EXPECT_NEAR(mean, 64, 2) << static_cast<int>(method);
  }
}

TEST(OptimizedPalette, HoldsEveryColorOfASmallImageAndRefusesOtherFormats) {
  TLinearBitmap image = testing::ColorRow({0x112233, 0xFF0000, 0x112233, 0x00FF00});
  TPalette palette;
  EXPECT_EQ(OptimizedPalette(image, palette), 3);
  TLinearBitmap result;
  DitherToPalette(image, result, palette, TDitherMethod::Nearest);
  for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(ColorAt(result, x, 0), ColorAt(image, x, 0));
  TLinearBitmap gray(2, 2, TPixelFormat::Indexed8);
  EXPECT_THROW(OptimizedPalette(gray, palette), ELinearBitmap);
}

}  // namespace
}  // namespace pixtrel
