// pixtrel-cli split: three files named after the planes, each plane the model's conversion.
#include <gtest/gtest.h>

#include <string>

#include "cli/ApplyOnRose.h"
#include "cli/RunCli.h"
#include "support/FixtureImages.h"

namespace pixtrel {
namespace {

TEST(SplitCommand, WritesThePlanesOfTheModel) {
  const std::string input = testing::kFixtureFolder + "geometry/colour.png";
  const std::string prefix = ::testing::TempDir() + "split";
  // The plane files are named from the prefix with "-C.png", "-M.png" and "-Y.png" appended.
  const testing::TRun run = testing::RunCli({"split", "cmy", input, prefix});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, prefix + "-C.png: C\n" + prefix + "-M.png: M\n" + prefix + "-Y.png: Y\n");

  // C, M and Y are 255 minus red, green and blue.
  const TLinearBitmap image = testing::Load(input);
  const char* names[] = {"C", "M", "Y"};
  for (int32_t k = 0; k < 3; ++k) {
    const TLinearBitmap plane = testing::Load(prefix + "-" + names[k] + ".png");
    // Each plane is written as an 8-bit indexed image, one byte per pixel.
    ASSERT_EQ(plane.PixelFormat(), TPixelFormat::Indexed8);
    for (int32_t y = 0; y < image.Height(); ++y)
      for (int32_t x = 0; x < image.Width(); ++x)
        ASSERT_EQ(plane.Row(y)[x], 255 - image.Row(y)[3 * x + 2 - k]) << names[k] << " at " << x << "," << y;
  }
}

TEST(SplitCommand, RefusesAnUnknownModelAndAnImageWithoutColour) {
  const testing::TRun unknown = testing::RunCli({"split", "xyz", "in.png", "out"});
  // An unknown model gives exit code 2, while the grey image below gives 1, so the two kinds of
  // refusal can be told apart by their codes.
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_NE(unknown.err.find("unknown colour model \"xyz\""), std::string::npos) << unknown.err;

  const std::string gray = testing::kFixtureFolder + "expr/gray.png";
  const testing::TRun refused = testing::RunCli({"split", "rgb", gray, ::testing::TempDir() + "gray"});
  EXPECT_EQ(refused.exitCode, 1);
  // The whole of stderr must be the input path followed by the message, with nothing else.
  EXPECT_EQ(refused.err, gray + ": not a 24-bit colour image\n");
}

}  // namespace
}  // namespace pixtrel
