/*
 * Checks that pixtrel-cli's lens-distortion-correction and warp commands give exactly the pixels
 * that the library functions give for the same values, on a barrel-grid fixture. Each test runs
 * the command into a temporary folder, applies CorrectLensDistortion or WarpImage in process to a
 * freshly loaded copy of the grid, and compares the two with SamePixels. Load registers the
 * loaders before it reads, so it can be called first in any test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/RunCli.h"
#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"
#include "processing/geometry/WarpToRectangle.h"
#include "processing/lens/LensCorrection.h"
#include "support/FixtureImages.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

using testing::RunCli;

const std::string kGrid = testing::kFixtureFolder + "lens/barrel_grid.png";

TLinearBitmap Load(const std::string& path) {
  BitmapLoaders();
  TLinearBitmap image;
  image.LoadFromFile(path);
  return image;
}

// The command line gives the bytes of the algorithm with the same values.
TEST(LensCommand, CorrectionTakesTheModelsValues) {
  testing::TempDir dir;
  const std::string out = dir.File("out.png");
  const testing::TRun run = RunCli({"apply", "lens-distortion-correction", "k-red=-0.5", "k-green=-0.5", "k-blue=-0.5",
                                    "center-x=0.45", kGrid, out});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  TLinearBitmap expected = Load(kGrid);
  // The command line gives no center-y, so its default is expected to be 0.5.
  CorrectLensDistortion(expected, {.centerX = 0.45, .centerY = 0.5, .red = -0.5, .green = -0.5, .blue = -0.5});
  EXPECT_TRUE(testing::SamePixels(Load(out), expected));
}

TEST(LensCommand, WarpTakesCornersAndRefusesCrossingOnes) {
  testing::TempDir dir;
  const std::string out = dir.File("out.png");
  // auto-crop=1 matches the true passed to WarpImage below.
  const testing::TRun run = RunCli({"apply", "warp", "points=10,10;5,170;230,175;220,5", "auto-crop=1", kGrid, out});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  TLinearBitmap expected = Load(kGrid);
  const TWarpCorners corners{{{10, 10}, {5, 170}, {230, 175}, {220, 5}}};
  WarpImage(expected, corners, WarpRectangle(corners), true);
  EXPECT_TRUE(testing::SamePixels(Load(out), expected));

  // A shape whose edges cross is refused and the output is not written.
  const std::string refused = dir.File("refused.png");
  // Swapping the second and third corners makes the edges cross.
  const testing::TRun crossing = RunCli({"apply", "warp", "points=10,10;230,175;5,170;220,5", kGrid, refused});
  EXPECT_EQ(crossing.exitCode, 1);
  EXPECT_NE(crossing.err.find("The four corners must be distinct and form a convex shape without crossing edges"),
            std::string::npos)
      << crossing.err;
  // A refused warp must leave no output file behind.
  EXPECT_FALSE(std::filesystem::exists(refused));
}

}  // namespace
}  // namespace pixtrel
