// "resize" and "repeat" through pixtrel-cli: the same results as the algorithms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/RunCli.h"
#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"
#include "processing/resize/FilterResample.h"
#include "processing/resize/FilteredResize.h"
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

TEST(ResizeCommand, MethodsByName) {
  const TLinearBitmap color = LoadResizeFixture("colour.png");
  TLinearBitmap lanczos, wiener;
  FilteredResize(color, 15, 9, 2.2, lanczos, Lanczos3Resampler());
  WienerEnlarge(color, 80, 50, 2.2, wiener, 4);
  const struct {
    std::vector<std::string> operation;
    TLinearBitmap expected;
  } cases[] = {
      {{"resize", "width=18", "height=11", "method=bilinear-interpolation", "gamma=1"},
       LoadResizeFixture("colour_halve_18x11_g1.png")},
      {{"resize", "width=60", "height=40", "method=bilinear-interpolation", "gamma=2.2"},
       LoadResizeFixture("colour_bilinear_60x40_g2.2.png")},
      {{"resize", "width=60", "height=10", "method=pixel-resize"}, LoadResizeFixture("colour_pixel_60x10_g1.png")},
      {{"resize", "width=15", "height=9", "method=lanczos-a-3"}, lanczos},
      {{"resize", "width=80", "height=50", "method=wiener-filter-m-4"}, wiener},
  };
  for (const auto& c : cases) {
    const TApplied applied = Apply(c.operation, "colour.png");
    ASSERT_EQ(applied.run.exitCode, 0) << applied.run.err;
    EXPECT_TRUE(SamePixels(applied.image, c.expected)) << c.operation[3];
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
