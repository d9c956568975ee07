/*
 * Checks the fade functions against stored reference results. Each line of expected_crc32.txt
 * names a format, a mode, a selection flag, an opacity and a CRC-32, and the 200 x 150 blend must
 * give that CRC at one and at two threads. The smaller tests pin further behaviour: exact results
 * at opacity 0 and 100, a result written into the current image that takes its palette, the error
 * messages for mismatched sizes and formats, and the values of the gradient ramp.
 */
#include "processing/blend/Fade.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>

#include "base/multicore/MultiCoreProcessing.h"
#include "image/LinearBitmap.h"
#include "streams/CRC32.h"
#include "support/ErrorMessage.h"
#include "support/Files.h"

namespace pixtrel {
namespace {

// These must match the raw reference files; LoadRaw checks the byte count against them.
constexpr int32_t kWidth = 200, kHeight = 150;
// The selection of the reference cases (make_fade_reference.py), inclusive.
constexpr TFadeSelection kSelection{true, 40, 30, 149, 109};

std::string DataFile(const std::string& name) { return std::string(PIXTREL_TEST_DATA) + "/fade/" + name; }

TLinearBitmap LoadRaw(const std::string& name, TPixelFormat format) {
  TLinearBitmap bitmap(kWidth, kHeight, format);
  const std::vector<uint8_t> bytes = testing::ReadFileBytes(DataFile(name));
  // On a size mismatch the failure is reported but the bitmap is still returned without the file's
  // bytes, so the comparisons that use it fail as well.
  EXPECT_EQ(bytes.size(), static_cast<size_t>(bitmap.Size())) << name;
  if (bytes.size() == static_cast<size_t>(bitmap.Size())) std::memcpy(bitmap.Pixels(), bytes.data(), bytes.size());
  return bitmap;
}

// Bounds are inclusive: kSelection sets 149 - 40 + 1 = 110 columns in 109 - 30 + 1 = 80 rows to
// 255, and the Fill leaves every other pixel 0.
TLinearBitmap SelectionMask(const TFadeSelection& selection) {
  TLinearBitmap mask(kWidth, kHeight, TPixelFormat::Indexed8);
  mask.Fill(0);
  for (int32_t y = selection.top; y <= selection.bottom; ++y)
    std::memset(mask.Row(y) + selection.left, 255, static_cast<size_t>(selection.right - selection.left + 1));
  return mask;
}

// Maps the second field of each reference line; an unknown name makes at() throw.
const std::map<std::string, TFadeMode> kModes = {
    {"All", TFadeMode::All},
    {"Darkest", TFadeMode::Darkest},
    {"Lightest", TFadeMode::Lightest},
    {"VerticalGradient", TFadeMode::VerticalGradient},
    {"HorizontalGradient", TFadeMode::HorizontalGradient},
    {"SelectionBoundaries", TFadeMode::SelectionBoundaries},
};

void RunFade(const TLinearBitmap& previous, const TLinearBitmap& current, TFadeMode mode, bool withSelection,
             double opacity, TLinearBitmap& result) {
  // Without the flag an empty-initialised selection is passed in place of kSelection.
  const TFadeSelection selection = withSelection ? kSelection : TFadeSelection{};
  switch (mode) {
    case TFadeMode::VerticalGradient:
    case TFadeMode::HorizontalGradient: {
      // The gradient modes build a ramp from the ends GradientEnds computes for the mode and
      // selection; the mask is only built for SelectionBoundaries.
      const TFadeRamp ramp = MakeFadeRamp(kWidth, kHeight, GradientEnds(mode, kWidth, kHeight, selection));
      FadeGradient(previous, current, ramp, opacity, result);
      break;
    }
    case TFadeMode::SelectionBoundaries:
      FadeSelectionBoundaries(previous, current, SelectionMask(selection), opacity, result);
      break;
    // All, Darkest and Lightest go through FadeUniform.
    default: FadeUniform(previous, current, mode, opacity, result);
  }
}

// Every mode at opacities 0, 30, 50, 70 and 100, on a colour and a grey pair, against the CRC-32
// of the numpy result, one or two threads.
TEST(Fade, MatchesTheNumpyReferenceByteForByte) {
  const std::map<std::string, std::pair<TLinearBitmap, TLinearBitmap>> pairs = {
      {"bgr24",
       {LoadRaw("previous_bgr24.raw", TPixelFormat::Bgr24), LoadRaw("current_bgr24.raw", TPixelFormat::Bgr24)}},
      {"gray",
       {LoadRaw("previous_gray.raw", TPixelFormat::Indexed8), LoadRaw("current_gray.raw", TPixelFormat::Indexed8)}},
  };
  std::istringstream lines(testing::ReadFileText(DataFile("expected_crc32.txt")));
  std::string format, modeName;
  int withSelection = 0;
  double opacity = 0;
  std::string crcText;
  int cases = 0;
  // Reading stops at the first line that does not parse, which is why the cases are counted at the
  // end.
  while (lines >> format >> modeName >> withSelection >> opacity >> crcText) {
    const auto& [previous, current] = pairs.at(format);
    for (int32_t threads : {1, 2}) {
      ProcessorCountOverride override(threads);
      TLinearBitmap result;
      RunFade(previous, current, kModes.at(modeName), withSelection != 0, opacity, result);
      char actual[9];
      // Eight lower-case hex digits with leading zeros plus the terminator fill the nine chars,
      // matching the text form in the file.
      std::snprintf(actual, sizeof actual, "%08x", CRC32Of(result.Pixels(), static_cast<size_t>(result.Size())));
      EXPECT_EQ(actual, crcText) << format << " " << modeName << " selection " << withSelection << " opacity "
                                 << opacity << " threads " << threads;
    }
    ++cases;
  }
  // Guards against a short or truncated reference file passing silently.
  EXPECT_EQ(cases, 80);
}

TEST(Fade, AllAtTheEndsGivesEitherImageExactly) {
  const TLinearBitmap previous = LoadRaw("previous_bgr24.raw", TPixelFormat::Bgr24);
  const TLinearBitmap current = LoadRaw("current_bgr24.raw", TPixelFormat::Bgr24);
  TLinearBitmap result;
  // The same result object is reused: opacity 0 must give the previous image byte for byte,
  // opacity 100 the current one.
  FadeUniform(previous, current, TFadeMode::All, 0, result);
  EXPECT_EQ(std::memcmp(result.Pixels(), previous.Pixels(), static_cast<size_t>(previous.Size())), 0);
  FadeUniform(previous, current, TFadeMode::All, 100, result);
  EXPECT_EQ(std::memcmp(result.Pixels(), current.Pixels(), static_cast<size_t>(current.Size())), 0);
}

TEST(Fade, ResultMayBeCurrentAndTakesCurrentsPalette) {
  TLinearBitmap previous(3, 1, TPixelFormat::Indexed8), current(3, 1, TPixelFormat::Indexed8);
  const uint8_t before[] = {0, 100, 255}, after[] = {255, 0, 255};
  std::memcpy(previous.Pixels(), before, 3);
  std::memcpy(current.Pixels(), after, 3);
  // Entry 7 differs between the two palettes, so the check below shows whose palette the result
  // carries.
  previous.Palette()[7] = TPaletteEntry{1, 2, 3};
  current.Palette()[7] = TPaletteEntry{9, 8, 7};
  TLinearBitmap separate;
  FadeUniform(previous, current, TFadeMode::Darkest, 50, separate);
  EXPECT_EQ(separate.Palette()[7].Blue, 9);
  // Darkest at 50: min(C, P) / 2 + P / 2 -> 0, 50, 255.
  EXPECT_EQ(separate.Row(0)[0], 0);
  EXPECT_EQ(separate.Row(0)[1], 50);
  // Both inputs are 255 here: truncating each half separately would give 127 + 127 = 254, so 255
  // shows the sum is not truncated half by half.
  EXPECT_EQ(separate.Row(0)[2], 255);
  // Here the result is the current image itself, and it must come out the same as the separate
  // result.
  FadeUniform(previous, current, TFadeMode::Darkest, 50, current);
  EXPECT_EQ(std::memcmp(current.Pixels(), separate.Pixels(), 3), 0);
}

TEST(Fade, RefusesMismatchedImages) {
  const TLinearBitmap small(4, 4, TPixelFormat::Bgr24), large(5, 4, TPixelFormat::Bgr24);
  const TLinearBitmap gray(4, 4, TPixelFormat::Indexed8), wide(4, 4, TPixelFormat::Bgrx32);
  TLinearBitmap result;
  EXPECT_EQ(testing::MessageOf([&] { FadeUniform(small, large, TFadeMode::All, 50, result); }), "Invalid bitmap size");
  EXPECT_EQ(testing::MessageOf([&] { FadeUniform(small, gray, TFadeMode::All, 50, result); }),
            "Unsupported pixel format");
  EXPECT_EQ(testing::MessageOf([&] { FadeUniform(wide, wide, TFadeMode::All, 50, result); }),
            "Unsupported pixel format");
  // The ramp is built for 5 x 4 while the images are 4 x 4, so FadeGradient must refuse the size.
  const TFadeRamp ramp = MakeFadeRamp(5, 4, TGradientEnds{0, 0, 4, 0});
  EXPECT_EQ(testing::MessageOf([&] { FadeGradient(small, small, ramp, 50, result); }), "Invalid bitmap size");
}

TEST(Fade, RampRunsFromAToBAndIsFlatAcross) {
  const TFadeRamp ramp = MakeFadeRamp(5, 3, GradientEnds(TFadeMode::HorizontalGradient, 5, 3, TFadeSelection{}));
  for (int32_t y = 0; y < 3; ++y) {
    EXPECT_DOUBLE_EQ(ramp.At(0, y), 0.0);
    // Over width 5 the ends are x = 0 and x = 4, so x = 2 lies halfway at 0.5.
    EXPECT_DOUBLE_EQ(ramp.At(2, y), 0.5);
    EXPECT_DOUBLE_EQ(ramp.At(4, y), 1.0);
  }
  // A single-row image: A and B coincide, the length counts as 1 and the ramp is 0 everywhere.
  const TFadeRamp flat = MakeFadeRamp(3, 1, GradientEnds(TFadeMode::VerticalGradient, 3, 1, TFadeSelection{}));
  for (int32_t x = 0; x < 3; ++x) EXPECT_DOUBLE_EQ(flat.At(x, 0), 0.0);
}

}  // namespace
}  // namespace pixtrel
