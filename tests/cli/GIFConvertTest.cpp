// pixtrel-cli convert to and from GIF.
#include <gtest/gtest.h>

#include <string>

#include "cli/RunCli.h"
#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"
#include "support/RgbPixels.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

using testing::RgbOf;
using testing::RunCli;

// A photo goes to a 256-colour GIF; a GIF goes to PNG with the colours its palette gives.
TEST(GIFConvert, BothWays) {
  BitmapLoaders();  // the loaders this process reads the results with
  testing::TempDir folder;
  const std::string rose = std::string(PIXTREL_TEST_DATA) + "/colour/rose.png";
  const std::string gif = folder.File("rose.gif");
  const testing::TRun toGif = RunCli({"convert", rose, gif});
  ASSERT_EQ(toGif.exitCode, 0) << toGif.err;
  TLinearBitmap reduced;
  reduced.LoadFromFile(gif);
  EXPECT_EQ(reduced.PixelFormat(), TPixelFormat::Indexed8);
  EXPECT_EQ(reduced.Width(), 70);
  EXPECT_EQ(reduced.Height(), 46);

  const std::string fixture = std::string(PIXTREL_TEST_DATA) + "/gif/gifbuild_interlaced.gif";
  const std::string png = folder.File("back.png");
  const testing::TRun toPng = RunCli({"convert", fixture, png});
  ASSERT_EQ(toPng.exitCode, 0) << toPng.err;
  TLinearBitmap original, converted;
  original.LoadFromFile(fixture);
  converted.LoadFromFile(png);
  EXPECT_EQ(RgbOf(converted).rgb, RgbOf(original).rgb);
}

}  // namespace
}  // namespace pixtrel
