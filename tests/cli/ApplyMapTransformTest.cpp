// The transforms to maps through pixtrel-cli apply: an image (or a map file for the inverse
// transforms) in, a map file out, in the format OUT's extension selects.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cli/RunCli.h"
#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"
#include "maps/ComplexMap.h"
#include "maps/FloatMap.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

using testing::RunCli;
using testing::TRun;

class ApplyMapTransform : public ::testing::Test {
protected:
  // An 8-bit grey image with the given levels, row by row, saved as BMP.
  std::string GrayImage(int32_t width, int32_t height, const std::vector<uint8_t>& levels) {
    BitmapLoaders();
    TLinearBitmap image;
    image.Allocate(width, height, TPixelFormat::Indexed8);
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x) image.Row(y)[x] = levels[static_cast<size_t>(y * width + x)];
    const std::string path = dir_.File("grey.bmp");
    image.SaveToFile(path);
    return path;
  }

  void Apply(const std::vector<std::string>& args) {
    std::vector<std::string> all{"apply"};
    all.insert(all.end(), args.begin(), args.end());
    const TRun run = RunCli(all);
    ASSERT_EQ(run.exitCode, 0) << run.err;
  }

  testing::TempDir dir_;
};

// A constant image: the centred spectrum holds the mean at the centre and nothing else, and the
// inverse transform gives the image back.
TEST_F(ApplyMapTransform, FourierTransformAndItsInverse) {
  const std::string image = GrayImage(4, 4, std::vector<uint8_t>(16, 16));
  Apply({"fourier-transform", image, dir_.File("spectrum.map")});
  TComplexMap spectrum;
  spectrum.LoadFromFile(dir_.File("spectrum.map"));
  ASSERT_EQ(spectrum.Width(), 4);
  ASSERT_EQ(spectrum.Height(), 4);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 4; ++x) {
      const double expected = x == 2 && y == 2 ? 16 : 0;
      EXPECT_NEAR(spectrum.ElementAt(x, y).re, expected, 1e-12) << x << "," << y;
      EXPECT_NEAR(spectrum.ElementAt(x, y).im, 0, 1e-12) << x << "," << y;
    }

  Apply({"inverse-fourier-transform", dir_.File("spectrum.map"), dir_.File("back.map")});
  TComplexMap back;
  back.LoadFromFile(dir_.File("back.map"));
  for (int32_t i = 0; i < back.Count(); ++i) EXPECT_NEAR(back.Elements()[i].re, 16, 1e-12) << i;
}

TEST_F(ApplyMapTransform, CosineTransformRoundTripsThroughText) {
  std::vector<uint8_t> levels(6 * 5);
  for (size_t i = 0; i < levels.size(); ++i) levels[i] = static_cast<uint8_t>(i * 37 % 251);
  const std::string image = GrayImage(6, 5, levels);
  Apply({"discrete-cosine-transform", image, dir_.File("dct.map")});
  Apply({"inverse-discrete-cosine-transform", dir_.File("dct.map"), dir_.File("back.txt")});
  TFloatMap back;
  back.LoadFromFile(dir_.File("back.txt"));
  ASSERT_EQ(back.Width(), 6);
  ASSERT_EQ(back.Height(), 5);
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 6; ++x) EXPECT_NEAR(back.ElementAt(x, y), levels[y * 6 + x], 1e-9) << x << "," << y;
}

TEST_F(ApplyMapTransform, StatisticsOfAConstantImageAndDistancesToTheNearestPixel) {
  const std::string image = GrayImage(5, 4, std::vector<uint8_t>(20, 100));
  Apply({"statistics-map", "window-size=3", image, dir_.File("stats.map")});
  TComplexMap stats;
  stats.LoadFromFile(dir_.File("stats.map"));
  for (int32_t i = 0; i < stats.Count(); ++i) {
    EXPECT_EQ(stats.Elements()[i].re, 100) << i;
    EXPECT_EQ(stats.Elements()[i].im, 0) << i;
  }

  std::vector<uint8_t> dots(5 * 4, 0);
  dots[0] = 255;  // the only pixel that is not background, at (0, 0)
  Apply({"distance-transform", GrayImage(5, 4, dots), dir_.File("distance.map")});
  TComplexMap distance;
  distance.LoadFromFile(dir_.File("distance.map"));
  ASSERT_EQ(distance.Width(), 5);
  // Each element points at the nearest non-zero pixel; its length is the Euclidean distance.
  EXPECT_NEAR(std::hypot(distance.ElementAt(4, 3).re, distance.ElementAt(4, 3).im), 5, 1e-12);
  EXPECT_NEAR(std::hypot(distance.ElementAt(0, 0).re, distance.ElementAt(0, 0).im), 0, 1e-12);
}

// A colour image becomes its grey levels, (2 red + 3 green + blue + 3) div 6, as real parts.
TEST_F(ApplyMapTransform, ConvertToFloatingPointMapTakesTheGreyLevels) {
  BitmapLoaders();
  TLinearBitmap colour(3, 2, TPixelFormat::Bgr24);
  const uint8_t rgb[6][3] = {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {10, 200, 31}};
  for (int32_t i = 0; i < 6; ++i) colour.SetPixelColor(i % 3, i / 3, MakeColor(rgb[i][0], rgb[i][1], rgb[i][2]));
  colour.SaveToFile(dir_.File("colour.bmp"));
  Apply({"convert-to-floating-point-map", dir_.File("colour.bmp"), dir_.File("levels.map")});
  TComplexMap levels;
  levels.LoadFromFile(dir_.File("levels.map"));
  ASSERT_EQ(levels.Width(), 3);
  ASSERT_EQ(levels.Height(), 2);
  for (int32_t i = 0; i < 6; ++i) {
    const int32_t expected = (2 * rgb[i][0] + 3 * rgb[i][1] + rgb[i][2] + 3) / 6;
    EXPECT_EQ(levels.ElementAt(i % 3, i / 3).re, expected) << i;
    EXPECT_EQ(levels.ElementAt(i % 3, i / 3).im, 0) << i;
  }
  // A grey image keeps its levels.
  Apply({"convert-to-floating-point-map", GrayImage(2, 1, {7, 250}), dir_.File("grey.map")});
  levels.LoadFromFile(dir_.File("grey.map"));
  EXPECT_EQ(levels.ElementAt(0, 0).re, 7);
  EXPECT_EQ(levels.ElementAt(1, 0).re, 250);
}

TEST_F(ApplyMapTransform, RefusalsLeaveTheOutputAlone) {
  const std::string image = GrayImage(4, 4, std::vector<uint8_t>(16, 1));
  const std::string output = dir_.File("out.csv");
  testing::WriteFileText(output, "keep me");
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"fourier-transform", image, output}, ""},  // CSV is read-only
      {{"inverse-discrete-cosine-transform", image, output}, "The operation cannot be done"},
      {{"statistics-map", "window-size=1", image, output}, "window-size"},  // below its range
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"apply"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const TRun run = RunCli(args);
    EXPECT_NE(run.exitCode, 0) << c.args[0];
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(testing::ReadFileText(output), "keep me") << c.args[0];
  }
}

}  // namespace
}  // namespace pixtrel
