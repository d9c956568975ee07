#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/RunCli.h"
#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"
#include "processing/tone/ApplyMap.h"
#include "processing/tone/AutoColorCorrection.h"
#include "processing/tone/ColorMapFile.h"
#include "support/Files.h"
#include "support/MorphologyFixtures.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

using testing::RunCli;
using testing::SamePixels;

const std::string kRose = std::string(PIXTREL_TEST_DATA) + "/colour/rose.png";

TLinearBitmap Load(const std::string& file) {
  BitmapLoaders();
  TLinearBitmap image;
  image.LoadFromFile(file);
  return image;
}

class ToneCommand : public ::testing::Test {
protected:
  // Runs "apply OPERATION..." on the rose photo; the result, or an empty image on failure.
  TLinearBitmap Apply(const std::vector<std::string>& operation) {
    std::vector<std::string> args{"apply"};
    args.insert(args.end(), operation.begin(), operation.end());
    args.push_back(kRose);
    args.push_back(out_);
    run_ = RunCli(args);
    return run_.exitCode == 0 ? Load(out_) : TLinearBitmap();
  }

  testing::TempDir dir_;
  std::string out_ = dir_.File("out.png");
  testing::TRun run_;
};

TEST_F(ToneCommand, ColorMapperPresetsAndFiles) {
  const TLinearBitmap rose = Load(kRose);
  TLut exposure, gamma;
  LevelsMap(exposure, 20, 220);
  GammaMap(gamma, 2);
  ComposeMap(exposure, gamma);
  TLinearBitmap expected(rose);
  ApplyMapToBitmap(exposure, expected, kChannelAllBytes);
  EXPECT_TRUE(SamePixels(Apply({"color-mapper", "preset=0", "black=20", "white=220", "gamma=2"}), expected))
      << run_.err;

  // A colour-map file on the green plane only.
  TLut ramp;
  for (size_t i = 0; i < 256; ++i) ramp[i] = static_cast<uint8_t>(i / 3);
  SaveColorMap(ramp, dir_.File("third.col"));
  expected = rose;
  ApplyMapToBitmap(ramp, expected, kChannelGreen);
  EXPECT_TRUE(SamePixels(Apply({"color-mapper", "plane=1", "file=" + dir_.File("third.col")}), expected)) << run_.err;

  // The expression preset: 1 - x over the unit range is the negative.
  TLut negative;
  for (size_t i = 0; i < 256; ++i) negative[i] = static_cast<uint8_t>(255 - i);
  expected = rose;
  ApplyMapToBitmap(negative, expected, kChannelAllBytes);
  EXPECT_TRUE(SamePixels(Apply({"color-mapper", "preset=7", "map-function=1-x"}), expected)) << run_.err;
}

TEST_F(ToneCommand, AutoColorCorrectionModes) {
  for (int mode = 0; mode <= 2; ++mode) {
    TLinearBitmap expected = Load(kRose);
    AutoColorCorrection(expected, nullptr, static_cast<TAutoColorMode>(mode));
    EXPECT_TRUE(SamePixels(Apply({"auto-color-correction", "mode=" + std::to_string(mode)}), expected))
        << mode << ": " << run_.err;
  }
}

TEST_F(ToneCommand, AutoColorCorrectionAnalysesTheSelectionAndChangesOnlyIt) {
  const TLinearBitmap rose = Load(kRose);
  const TLinearBitmap result = Apply({"auto-color-correction", "mode=1", "--feather", "0", "--select", "10,10,30,20"});
  ASSERT_EQ(run_.exitCode, 0) << run_.err;
  const TPixelRect rect{10, 10, 39, 29};
  TLinearBitmap analysed(rose), whole(rose);
  AutoColorCorrection(analysed, &rect, TAutoColorMode::SplitPlanes);
  AutoColorCorrection(whole, nullptr, TAutoColorMode::SplitPlanes);
  int32_t differsFromWhole = 0;
  for (int32_t y = 0; y < rose.Height(); ++y)
    for (int32_t x = 0; x < rose.Width(); ++x)
      for (int32_t c = 0; c < 3; ++c) {
        const bool inside = x >= rect.Left && x <= rect.Right && y >= rect.Top && y <= rect.Bottom;
        const uint8_t expected = inside ? analysed.PixelAddress(x, y)[c] : rose.PixelAddress(x, y)[c];
        ASSERT_EQ(result.PixelAddress(x, y)[c], expected) << x << "," << y;
        differsFromWhole += inside && expected != whole.PixelAddress(x, y)[c];
      }
  EXPECT_GT(differsFromWhole, 0);  // the selection's own levels, not the whole image's
}

TEST_F(ToneCommand, RefusalsLeaveTheOutputAlone) {
  testing::WriteFileBytes(out_, {1, 2, 3});
  testing::WriteFileBytes(dir_.File("short.col"), std::vector<uint8_t>(100, 0));
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"auto-color-correction", "--select", "0,0,2,20"}, "Selection too small for analysis"},
      {{"color-mapper", "file=" + dir_.File("short.col")}, "Read less than expected"},
      {{"color-mapper", "preset=6", "points=0,0 9"}, "Invalid control points: 0,0 9"},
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
