// "resize" and "repeat" through pixtrel-cli.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/ReferenceCases.h"
#include "cli/RunCli.h"
#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"
#include "processing/resize/WienerEnlarge.h"
#include "support/ResizeFixtures.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

using testing::LoadResizeFixture;
using testing::RunCli;
using testing::SamePixels;

struct TApplied {
  testing::TRun run;
  TLinearBitmap image;
};

TApplied Apply(const std::vector<std::string>& operation, const std::string& input) {
  testing::TempDir dir;
  const std::string out = dir.File("out.png");
  std::vector<std::string> args{"apply"};
  args.insert(args.end(), operation.begin(), operation.end());
  args.push_back(testing::kResizeFolder + input);
  args.push_back(out);
  TApplied applied{RunCli(args), {}};
  BitmapLoaders();
  if (applied.run.exitCode == 0) applied.image.LoadFromFile(out);
  return applied;
}

// Halving, bilinear and pixel resize against references of their own formulation (block means,
// scipy's map_coordinates on linear light, index arithmetic); Lanczos as a weight matrix in double
// precision, where the program accumulates in single precision (hence one level).
TEST(ResizeCommand, MethodsByName) {
  testing::ExpectReferenceResults({
      {{"resize", "width=18", "height=11", "method=bilinear-interpolation", "gamma=1"},
       "resize/colour.png",
       testing::CommandReference("resize_halve_18x11.png")},
      {{"resize", "width=60", "height=40", "method=bilinear-interpolation", "gamma=2.2"},
       "resize/colour.png",
       testing::CommandReference("resize_bilinear_60x40_g2.2.png")},
      {{"resize", "width=60", "height=10", "method=pixel-resize"},
       "resize/colour.png",
       testing::CommandReference("resize_pixel_60x10.png")},
      {{"resize", "width=15", "height=9", "method=lanczos-a-3"},
       "resize/colour.png",
       testing::CommandReference("resize_lanczos3_15x9_g2.2.png"),
       1},
      {{"resize", "width=50", "height=30", "method=lanczos-a-3", "gamma=1"},
       "resize/colour.png",
       testing::CommandReference("resize_lanczos3_50x30_g1.png"),
       1},
  });
}

// Wiring only: the method name (and its default) selects the Wiener enlargement with M = 4, whose
// arithmetic the map-filter and resize algorithm tests compare with their references.
TEST(ResizeCommand, WienerMethodReachesTheWienerEnlargement) {
  const TLinearBitmap color = LoadResizeFixture("colour.png");
  TLinearBitmap wiener;
  WienerEnlarge(color, 80, 50, 2.2, wiener, 4);
  for (const std::vector<std::string>& operation : {std::vector<std::string>{"resize", "width=80", "height=50"},
                                                    {"resize", "width=80", "height=50", "method=wiener-filter-m-4"}}) {
    const TApplied applied = Apply(operation, "colour.png");
    ASSERT_EQ(applied.run.exitCode, 0) << applied.run.err;
    EXPECT_TRUE(SamePixels(applied.image, wiener)) << operation.size();
  }
}

TEST(ResizeCommand, RefusesUnknownMethods) {
  const TApplied unknown = Apply({"resize", "width=10", "method=lanczos"}, "grey.png");
  EXPECT_EQ(unknown.run.exitCode, 1);
  EXPECT_NE(unknown.run.err.find("Invalid value for method: lanczos"), std::string::npos) << unknown.run.err;
}

TEST(RepeatCommand, TilesTheImage) {
  const TLinearBitmap gray = LoadResizeFixture("grey.png");
  const TApplied applied = Apply({"repeat", "repeat-horizontally=3", "repeat-vertically=2"}, "grey.png");
  ASSERT_EQ(applied.run.exitCode, 0) << applied.run.err;
  ASSERT_EQ(applied.image.Width(), 3 * gray.Width());
  ASSERT_EQ(applied.image.Height(), 2 * gray.Height());
  for (int32_t y = 0; y < applied.image.Height(); ++y)
    for (int32_t x = 0; x < applied.image.Width(); ++x)
      ASSERT_EQ(applied.image.Row(y)[x], gray.Row(y % gray.Height())[x % gray.Width()]);
}

}  // namespace
}  // namespace pixtrel
