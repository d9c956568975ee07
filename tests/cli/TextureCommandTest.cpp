// Texture synthesis through pixtrel-cli: the hole given by --select or by a mask file, on the
// periodic textures of tests/data/texture (made by make_texture_fixtures.py).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/ApplyOnRose.h"
#include "support/MaskedPsnr.h"

namespace pixtrel {
namespace {

using testing::ApplyCommand;
using testing::ApplyThroughCli;
using testing::Load;
using testing::MaskedPsnr;

const std::string kFolder = std::string(PIXTREL_TEST_DATA) + "/texture/";
const std::string kTiled = kFolder + "tiled.png";
const std::string kTiledGray = kFolder + "tiled_grey.png";

// The 24 x 20 rectangle at (48, 34) that --select 48,34,24,20 marks.
bool InSelection(int32_t x, int32_t y) { return x >= 48 && x < 72 && y >= 34 && y < 54; }

TEST(TextureCommand, FillsTheSelectionOrTheMaskFromTheTexture) {
  const TLinearBitmap mask = Load(kFolder + "hole_mask.png");
  // A non-zero mask byte marks a hole pixel; x indexes bytes directly, which relies on the mask
  // having one byte per pixel.
  const auto inMask = [&](int32_t x, int32_t y) { return mask.Row(y)[x] != 0; };
  const struct {
    std::vector<std::string> operation;
    std::string input;
    // Each case carries its own hole test, so that the PSNR is measured over exactly the pixels
    // that case asked to fill; std::function holds both the plain function and the capturing
    // lambda.
    std::function<bool(int32_t, int32_t)> hole;
  } cases[] = {
      {{"texture-synthesis", "texel-size=9", "--select", "48,34,24,20"}, kTiled, InSelection},
      {{"texture-synthesis", "texel-size=9", "mask=" + kFolder + "hole_mask.png"}, kTiled, inMask},
      {{"texture-synthesis", "texel-size=7", "source=" + kFolder + "source_grey.png", "--select", "48,34,24,20"},
       kTiledGray,
       InSelection},
  };
  for (const auto& c : cases) {
    const TLinearBitmap original = Load(c.input);
    const TLinearBitmap result = ApplyThroughCli(c.operation, c.input);
    // The last argument, either the rectangle or the mask path, names the failing case.
    ASSERT_TRUE(result.HasImage()) << c.operation.back();
    // The fill need not repeat the original exactly, but at least 25 dB inside the hole means it
    // follows the periodic texture.
    EXPECT_GE(MaskedPsnr(result, original, c.hole), 25.0) << c.operation.back();
    const auto outside = [&](int32_t x, int32_t y) { return !c.hole(x, y); };
    // The test takes 1000 as the value for no difference at all, so any changed pixel outside the
    // hole fails this check.
    EXPECT_EQ(MaskedPsnr(result, original, outside), 1000) << "pixels outside the hole changed";
  }
}

TEST(TextureCommand, GrowsFromTheCentreWithoutASelection) {
  TLinearBitmap seed(9, 7, TPixelFormat::Bgr24);
  seed.Fill(0);
  // A black 9 x 7 image with one coloured pixel at its centre (4, 3), and neither a selection nor
  // a mask.
  seed.SetPixelColor(4, 3, 0x2080F0);
  testing::TempDir dir;
  testing::Save(seed, dir.File("seed.png"));
  const TLinearBitmap result =
      ApplyThroughCli({"texture-synthesis", "method=stocastic", "texel-size=3"}, dir.File("seed.png"));
  ASSERT_TRUE(result.HasImage());
  for (int32_t y = 0; y < 7; ++y)
    for (int32_t x = 0; x < 9; ++x) EXPECT_EQ(result.GetPixelColor(x, y), 0x2080F0u) << x << "," << y;
}

TEST(TextureCommand, RefusesWhatCannotBeFilled) {
  testing::TempDir dir;
  const std::string out = dir.File("out.png");
  const struct {
    std::vector<std::string> operation;
    std::string input;
    const char* message;
  } cases[] = {
      {{"texture-synthesis", "method=median", "--select", "0,0,120,90"},
       kTiled,
       "Nothing to fill from: the unknown area has no known pixel beside it"},
      {{"texture-synthesis", "texel-size=99", "--select", "48,34,24,20"}, kTiled, "Texel size too large for image"},
      {{"texture-synthesis", "--select", "48,34,24,20"}, kTiledGray, "Method not supported"},
      {{"texture-synthesis", "random-match-error=5", "--select", "48,34,24,20"},
       kTiled,
       "A random match error needs a texture source"},
      {{"texture-synthesis", "mask=" + kFolder + "source_grey.png"},
       kTiled,
       "The mask image must have the size of the image"},
      {{"texture-synthesis", "method=neighborhood", "--select", "48,34,24,20"}, kTiledGray, "Unsupported pixel format"},
  };
  // Every refusal must exit with code 1 and put its message on stderr; this test does not check
  // the output path.
  for (const auto& c : cases) {
    const testing::TRun run = ApplyCommand(c.operation, c.input, out);
    EXPECT_EQ(run.exitCode, 1) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace pixtrel
