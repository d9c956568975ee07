#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/ApplyOnRose.h"
#include "cli/ReferenceCases.h"
#include "cli/RunCli.h"
#include "image/LinearBitmap.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

using testing::CommandReference;

using testing::kRose;
using testing::Load;

class ToneCommand : public testing::TApplyOnRose {};

// The tables of the colour mapper, the automatic correction and the colour balance against
// references written from the descriptions of the table generators and colour models
// (tests/data/cli/commands/make_references.py).
TEST_F(ToneCommand, ColorMapperPresetsAndFiles) {
  const std::string thirdFile = testing::kFixtureFolder + CommandReference("third.col");
  // A whole table given as text, as the dialog hands over a smoothed or hand-drawn one: it wins
  // over a file and the preset, on the chosen plane.
  std::string drawn;
  for (int i = 0; i < 256; ++i) drawn += (i ? " " : "") + std::to_string(i < 100 ? 2 * i : 255 - i / 2);
  testing::ExpectReferenceResults({
      {{"color-mapper", "preset=0", "black=20", "white=220", "gamma=2"},
       "colour/rose.png",
       CommandReference("mapper_exposure.png")},
      {{"color-mapper", "plane=1", "file=" + thirdFile}, "colour/rose.png", CommandReference("mapper_third_green.png")},
      {{"color-mapper", "preset=6", "plane=2", "file=" + thirdFile, "table=" + drawn},
       "colour/rose.png",
       CommandReference("mapper_drawn_red.png")},
  });

  // The expression preset: 1 - x over the unit range is the negative.
  const TLinearBitmap rose = Load(kRose);
  const TLinearBitmap negative = Apply({"color-mapper", "preset=7", "map-function=1-x"});
  ASSERT_EQ(negative.Size(), rose.Size()) << run_.err;
  for (int32_t i = 0; i < rose.Size(); ++i) ASSERT_EQ(negative.Pixels()[i], 255 - rose.Pixels()[i]) << i;
}

TEST_F(ToneCommand, AutoColorCorrectionModes) {
  testing::ExpectReferenceResults({
      {{"auto-color-correction", "mode=0"}, "colour/rose.png", CommandReference("auto_colour_0.png")},
      {{"auto-color-correction", "mode=1"}, "colour/rose.png", CommandReference("auto_colour_1.png")},
      {{"auto-color-correction", "mode=2"}, "colour/rose.png", CommandReference("auto_colour_2.png")},
      // The levels and gammas come from the selection, and only the selection changes.
      {{"auto-color-correction", "mode=1", "--feather", "0", "--select", "10,10,30,20"},
       "colour/rose.png",
       CommandReference("auto_colour_1_rect.png")},
  });
}

TEST_F(ToneCommand, ColorBalanceAndWhiteBalance) {
  const TLinearBitmap rose = Load(kRose);
  // "Scale" with rows (0, -255, 0) zeroes green and leaves red and blue byte-identical.
  const TLinearBitmap scaled = Apply({"color-balance-and-curves", "preset=5", "row-2=-255"});
  ASSERT_EQ(run_.exitCode, 0) << run_.err;
  for (int32_t y = 0; y < rose.Height(); ++y)
    for (int32_t x = 0; x < rose.Width(); ++x) {
      ASSERT_EQ(scaled.PixelAddress(x, y)[0], rose.PixelAddress(x, y)[0]);
      ASSERT_EQ(scaled.PixelAddress(x, y)[1], 0);
      ASSERT_EQ(scaled.PixelAddress(x, y)[2], rose.PixelAddress(x, y)[2]);
    }
  // "Exposure" in every model, on the channels the model leaves on. Lab goes through floating
  // point in another order than the reference's, which may move a byte by two levels.
  std::vector<testing::TReferenceCase> cases;
  for (int model = 0; model <= 5; ++model)
    cases.push_back({{"color-balance-and-curves", "model=" + std::to_string(model), "black-point=10", "white-point=230",
                      "gamma=1.4"},
                     "colour/rose.png",
                     CommandReference("balance_exposure_model_" + std::to_string(model) + ".png"),
                     model == 4 ? 2 : 0});
  // White balance over the selection: that rectangle's mean becomes neutral, the whole image is
  // scaled; then rows as the white balance dialog hands them on, a gain of 2.5 (row 382.5) included.
  cases.push_back({{"adjust-white-balance", "--select", "5,5,20,10"},
                   "colour/rose.png",
                   CommandReference("white_balance_rect.png")});
  cases.push_back({{"adjust-white-balance", "rows=-95.625,63.75,382.5"},
                   "colour/rose.png",
                   CommandReference("white_balance_rows.png")});
  testing::ExpectReferenceResults(cases);
}

// Against the local contrast filter's references (tests/data/localcontrast), which sum in another
// order than the program: one level of tolerance, as in the algorithm tests.
TEST_F(ToneCommand, IncreaseLocalContrastMatchesItsReferences) {
  testing::ExpectReferenceResults({
      {{"increase-local-contrast", "method=1", "filter-size=30", "edge-detection=50"},
       "localcontrast/colour.png",
       "localcontrast/case_3.png",
       1},
      {{"increase-local-contrast", "method=1", "filter-size=30", "saturation=40", "low-gamma=20", "high-gamma=20"},
       "localcontrast/colour.png",
       "localcontrast/case_4.png",
       1},
  });
  // "Reduce shadows" keeps the mean brightness of the selection's rectangle; the result shows
  // inside the selection only.
  const std::string input = testing::kFixtureFolder + "localcontrast/colour.png";
  const TLinearBitmap original = Load(input);
  const TLinearBitmap expected = testing::LoadFixtureImage("localcontrast/case_7.png");
  const TLinearBitmap result =
      testing::ApplyThroughCli({"increase-local-contrast", "method=2", "contrast=80", "filter-size=25", "saturation=0",
                                "--feather", "0", "--select", "10,5,21,16"},
                               input);
  ASSERT_EQ(result.Size(), original.Size());
  for (int32_t y = 0; y < original.Height(); ++y)
    for (int32_t x = 0; x < original.Width(); ++x) {
      const bool inside = x >= 10 && x <= 30 && y >= 5 && y <= 20;
      for (int32_t c = 0; c < 3; ++c) {
        const int32_t actual = result.PixelAddress(x, y)[c];
        if (inside)
          ASSERT_NEAR(actual, expected.PixelAddress(x, y)[c], 1) << x << "," << y;
        else
          ASSERT_EQ(actual, original.PixelAddress(x, y)[c]) << x << "," << y;
      }
    }
}

TEST_F(ToneCommand, RefusalsLeaveTheOutputAlone) {
  testing::WriteFileBytes(out_, {1, 2, 3});
  testing::WriteFileBytes(dir_.File("short.col"), std::vector<uint8_t>(100, 0));
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"auto-color-correction", "--select", "0,0,2,20"}, "Selection too small for analysis"},
      {{"color-mapper", "file=" + dir_.File("short.col")}, "Read less than expected"},
      {{"color-mapper", "preset=6", "points=0,0 9"}, "Invalid control points: 0,0 9"},
      {{"color-mapper", "table=0 1 2"}, "Invalid color map table"},
      {{"color-balance-and-curves", "preset=10"}, "Preset not offered for this color model"},
  };
  for (const auto& [operation, message] : cases) {
    Apply(operation);
    EXPECT_EQ(run_.exitCode, 1) << operation[0];
    EXPECT_NE(run_.err.find(message), std::string::npos) << run_.err;
    EXPECT_EQ(testing::ReadFileBytes(out_), (std::vector<uint8_t>{1, 2, 3}));
  }
}

}  // namespace
}  // namespace pixtrel
