// The enhancement filters through pixtrel-cli, against references computed from their
// descriptions (tests/data/cli/commands and tests/data/enhancement).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/ReferenceCases.h"
#include "cli/RunCli.h"
#include "image/Color.h"
#include "image/LinearBitmap.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

using testing::ApplyCommand;
using testing::ApplyThroughCli;
using testing::CommandReference;
using testing::kCommandColor;
using testing::kCommandGray;
using testing::SamePixels;
using testing::Save;

// Each case lists the operation with its parameters, then the input fixture, then the reference
// image. Cases that give no value for a parameter rely on its default: the grey local-histogram
// case names its reference after window 11 and the grey statistical case after k 0.5.
TEST(EnhancementCommand, FiltersMatchTheirReferences) {
  testing::ExpectReferenceResults({
      {{"local-histogram-equalization", "window-size=5"}, "enhancement/colour.png", "enhancement/colour_lhe_5.png"},
      {{"local-histogram-equalization"}, "enhancement/grey.png", "enhancement/grey_lhe_11.png"},
      {{"statistical-image-enhancement"}, "enhancement/grey.png", "enhancement/grey_statistical_0.5.png"},
      {{"statistical-image-enhancement", "k=2"}, "enhancement/colour.png", "enhancement/colour_statistical_2.png"},
      {{"jpeg-filter"}, kCommandColor, CommandReference("jpeg_filter.png")},
      {{"jpeg-filter"}, kCommandGray, CommandReference("jpeg_filter_grey.png")},
      // Both difference filters make the image grey first.
      {{"difference"}, kCommandColor, CommandReference("difference.png")},
      {{"square-difference"}, kCommandGray, CommandReference("square_difference_grey.png")},
      {{"out-of-focus-blur", "filter-size=6", "focus-position=50"},
       kCommandColor,
       CommandReference("focus_blur_6_50_30.png")},
      {{"out-of-focus-blur", "filter-size=9", "focus-position=20", "depth-of-field=10"},
       kCommandGray,
       CommandReference("focus_blur_9_20_10_grey.png")},
      {{"red-eye-removal", "--select", "1,1,12,8"},
       CommandReference("two_colours.png"),
       CommandReference("two_colours_red_eye.png")},
  });
}

// A flat 20 x 12 grey image at 70 gets one outlier of 200 at (9,5). After three iterations the
// output must equal the flat image byte for byte, so the speckle must come back to exactly 70 and
// no neighbour may move.
TEST(EnhancementCommand, LappFilterRemovesASpeckle) {
  testing::TempDir dir;
  TLinearBitmap flat(20, 12, TPixelFormat::Indexed8);
  // Indexed8 holds one byte per pixel, so each row is filled over exactly 20 bytes.
  for (int32_t y = 0; y < 12; ++y) std::fill(flat.Row(y), flat.Row(y) + 20, uint8_t{70});
  // The copy is made before the speckle is set, so flat stays the expected result.
  TLinearBitmap speckled(flat);
  speckled.Row(5)[9] = 200;
  Save(speckled, dir.File("in.png"));
  EXPECT_TRUE(SamePixels(ApplyThroughCli({"lapp-filter", "number-of-iterations=3"}, dir.File("in.png")), flat));
}

// Two flat colours side by side, the selection in the left one: the fill learns the left colour
// inside the selection and covers the whole left area, beyond the selection, but not the right.
TEST(EnhancementCommand, RegionFillGrowsFromTheSelection) {
  testing::TempDir dir;
  // Columns 0 to 8 hold the left colour, so the edge lies between x 8 and x 9; the check below
  // uses the same predicate.
  const auto left = [](int32_t x) { return x < 9; };
  TLinearBitmap image(16, 10, TPixelFormat::Bgr24);
  for (int32_t y = 0; y < 10; ++y)
    for (int32_t x = 0; x < 16; ++x)
      image.SetPixelColor(x, y, left(x) ? MakeColor(200, 40, 50) : MakeColor(20, 90, 30));
  const std::string input = dir.File("in.png");
  Save(image, input);

  // The channels of the two colours differ by 180, 50 and 20, far above 5, so the fill cannot
  // cross the edge. 65280 is 0x00FF00, the colour the check expects as MakeColor(0, 255, 0).
  const TLinearBitmap filled =
      ApplyThroughCli({"region-fill", "--select", "2,3,3,2", "max-channel-difference=5", "color=65280"}, input);
  // Checking the width first keeps the loop from reading past a result of the wrong size.
  ASSERT_EQ(filled.Width(), 16);
  for (int32_t y = 0; y < 10; ++y)
    for (int32_t x = 0; x < 16; ++x)
      ASSERT_EQ(filled.GetPixelColor(x, y), left(x) ? MakeColor(0, 255, 0) : image.GetPixelColor(x, y))
          << x << "," << y;
}

// Neither retouching command can run without --select: each must fail and print its own message on
// stderr.
TEST(EnhancementCommand, RetouchingWithoutASelectionIsRefused) {
  testing::TempDir dir;
  const std::string input = testing::kFixtureFolder + CommandReference("two_colours.png");
  const struct {
    const char* operation;
    const char* message;
  } unselected[] = {{"region-fill", "First select a rectangle in the region"},
                    {"red-eye-removal", "First select a rectangle around the eye"}};
  for (const auto& u : unselected) {
    const testing::TRun run = ApplyCommand({u.operation}, input, dir.File("out.png"));
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find(u.message), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace pixtrel
