#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/ReferenceCases.h"
#include "cli/RunCli.h"
#include "image/Color.h"
#include "image/LinearBitmap.h"
#include "processing/geometry/Deskew.h"
#include "processing/geometry/DominantColor.h"
#include "support/GeometryFixtures.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

using testing::kGeometryFolder;
using testing::LoadGeometryFixture;
using testing::RunCli;
using testing::SameColors;

TLinearBitmap ApplyThroughCli(const std::vector<std::string>& operation, const std::string& input) {
  testing::TempDir dir;
  const std::string out = dir.File("out.png");
  std::vector<std::string> args{"apply"};
  args.insert(args.end(), operation.begin(), operation.end());
  args.push_back(kGeometryFolder + input + ".png");
  args.push_back(out);
  const testing::TRun run = RunCli(args);
  EXPECT_EQ(run.exitCode, 0) << operation[0] << ": " << run.err;
  TLinearBitmap result;
  BitmapLoaders();
  if (run.exitCode == 0) result.LoadFromFile(out);
  return result;
}

// The exact turns through pixtrel-cli against ImageMagick's -flip, -flop and -rotate.
TEST(GeometryCommand, ExactTurnsMatchImageMagick) {
  const struct {
    const char* command;
    const char* suffix;
  } commands[] = {{"flip", "flip"},
                  {"mirror", "flop"},
                  {"rotate-right", "rotate90"},
                  {"rotate-180", "rotate180"},
                  {"rotate-left", "rotate270"}};
  for (const char* input : {"palette", "colour"})
    for (const auto& c : commands) {
      SCOPED_TRACE(std::string(c.command) + " " + input);
      const TLinearBitmap result = ApplyThroughCli({c.command}, input);
      EXPECT_EQ(result.PixelFormat(), LoadGeometryFixture(input).PixelFormat());
      EXPECT_TRUE(SameColors(result, LoadGeometryFixture(std::string(input) + "_" + c.suffix)));
    }
}

// "rotate" takes degrees, counter-clockwise: -90 and 90 are ImageMagick's -rotate 90 and 270.
// Other angles resample onto the background (gamma-correct bilinear at the default gamma 2.2,
// fixed-point bilinear at gamma 1); huge angles reduce at once.
TEST(GeometryCommand, RotateTakesDegreesCounterClockwise) {
  EXPECT_TRUE(SameColors(ApplyThroughCli({"rotate", "angle=-90"}, "colour"), LoadGeometryFixture("colour_rotate90")));
  EXPECT_TRUE(SameColors(ApplyThroughCli({"rotate", "angle=90"}, "palette"), LoadGeometryFixture("palette_rotate270")));
  testing::ExpectReferenceResults({
      {{"rotate", "angle=45", "background=255"}, "geometry/colour.png", testing::CommandReference("rotate_45.png")},
      {{"rotate", "angle=-1e100", "background=0", "gamma=1"},
       "geometry/colour.png",
       testing::CommandReference("rotate_huge_gamma1.png")},
  });
}

// "resize-canvas" places the old image at one of nine anchors without resampling; width and
// height 0 keep the present size. A colour palette shows the background as its nearest entry.
TEST(GeometryCommand, ResizeCanvasPlacesTheImageAtTheAnchor) {
  const TLinearBitmap source = LoadGeometryFixture("colour");  // 41 x 29
  const struct {
    std::vector<std::string> args;
    int32_t width, height, offsetX, offsetY;
  } cases[] = {
      {{"width=45", "height=32", "position=4", "background=255"}, 45, 32, 2, 1},
      {{"width=20", "height=10", "position=8", "background=255"}, 20, 10, -21, -19},
      {{"width=44", "position=2", "background=255"}, 44, 29, 3, 0},
      {{"height=26", "position=7", "background=255"}, 41, 26, 0, -3},
      {{"width=42", "height=30", "position=4", "background=255"}, 42, 30, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    std::vector<std::string> args{"resize-canvas"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const TLinearBitmap canvas = ApplyThroughCli(args, "colour");
    ASSERT_EQ(canvas.Width(), c.width);
    ASSERT_EQ(canvas.Height(), c.height);
    for (int32_t y = 0; y < c.height; ++y)
      for (int32_t x = 0; x < c.width; ++x) {
        const int32_t sx = x - c.offsetX, sy = y - c.offsetY;
        const bool inside = sx >= 0 && sy >= 0 && sx < source.Width() && sy < source.Height();
        ASSERT_EQ(canvas.GetPixelColor(x, y), inside ? source.GetPixelColor(sx, sy) : MakeColor(255, 0, 0))
            << x << "," << y;
      }
  }
  const TLinearBitmap palette = LoadGeometryFixture("palette");
  const TLinearBitmap grown = ApplyThroughCli({"resize-canvas", "width=40", "background=255"}, "palette");
  EXPECT_EQ(grown.PixelFormat(), TPixelFormat::Indexed8);
  EXPECT_EQ(grown.Row(0)[39], NearestPaletteIndex(palette, MakeColor(255, 0, 0)));
  EXPECT_EQ(grown.GetPixelColor(36, 22), palette.GetPixelColor(36, 22));
}

// "deskew-image" levels a turned page onto its dominant colour, or onto the given one. Wiring only:
// the algorithm tests check the angle found on pages that another program turned, and the
// rotation has its references above; here the point is that the default background (-1, the
// dominant colour) and a given background and gamma reach DeskewBitmap.
TEST(GeometryCommand, DeskewLevelsThePage) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"deskew-image"}, {"deskew-image", "background=8421504", "gamma=1"}}) {
    TLinearBitmap expected = LoadGeometryFixture("page_cw3");
    DeskewBitmap(expected, args.size() == 1 ? -1 : 0x808080, args.size() == 1 ? 2.2 : 1);
    EXPECT_TRUE(SameColors(ApplyThroughCli(args, "page_cw3"), expected)) << args.size();
  }
}

}  // namespace
}  // namespace pixtrel
