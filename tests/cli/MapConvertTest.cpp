/*
 * Tests pixtrel-cli convert between images and numeric maps: an image becomes a map through a
 * weighted grey, a map becomes an 8-bit grey image stretched over its range, maps pass through
 * CSV, map and text files, and some targets are refused. Each result is read back in process with
 * TFloatMap, TComplexMap or TLinearBitmap and checked element by element against values derived
 * from the source file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"
#include "maps/ComplexMap.h"
#include "maps/FloatMap.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

const std::string kCli = std::string(PIXTREL_BIN_DIR) + "/pixtrel-cli";
const std::string kData = std::string(PIXTREL_TEST_DATA);

testing::TToolResult Convert(const std::string& in, const std::string& out) {
  return testing::RunToolWithStatus({kCli, "convert", in, out}, true);
}

TEST(CliMapConvert, ImageToMapUsesTheGrayRule) {
  testing::TempDir dir;
  const std::string image = kData + "/bmp/good/pil_rgb24.bmp";
  const testing::TToolResult run = Convert(image, dir.File("grey.map"));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  BitmapLoaders();
  TLinearBitmap bitmap;
  bitmap.LoadFromFile(image);
  TFloatMap map;
  map.LoadFromFile(dir.File("grey.map"));
  ASSERT_EQ(map.Width(), bitmap.Width());
  for (int32_t y = 0; y < bitmap.Height(); ++y)
    for (int32_t x = 0; x < bitmap.Width(); ++x) {
      const uint8_t* p = bitmap.PixelAddress(x, y);
      // The grey rule weights red 2, green 3 and blue 1 over 6, with bytes in BGR order. Example:
      // R 60, G 30, B 0 gives (120 + 90) / 6 = 35. Equality is exact because the same double
      // expression is computed.
      EXPECT_EQ(map.ElementAt(x, y), (2.0 * p[2] + 3.0 * p[1] + p[0]) / 6.0);
    }
}

TEST(CliMapConvert, MapToImageSpansTheMapsRange) {
  testing::TempDir dir;
  const std::string mapFile = kData + "/maps/type128_planes1.map";
  ASSERT_EQ(Convert(mapFile, dir.File("map.png")).exitCode, 0);
  TComplexMap map;
  map.LoadFromFile(mapFile);
  BitmapLoaders();
  TLinearBitmap image;
  image.LoadFromFile(dir.File("map.png"));
  ASSERT_EQ(image.Width(), map.Width());
  ASSERT_EQ(image.PixelFormat(), TPixelFormat::Indexed8);
  // The range is taken over the real parts of all elements.
  double min = 1e308, max = -1e308;
  for (int32_t i = 0; i < map.Count(); ++i) {
    min = std::min(min, map.Elements()[i].re);
    max = std::max(max, map.Elements()[i].re);
  }
  for (int32_t y = 0; y < map.Height(); ++y)
    for (int32_t x = 0; x < map.Width(); ++x)
      EXPECT_EQ(image.Row(y)[x], std::nearbyint((map.ElementAt(x, y).re - min) / (max - min) * 255));
}

TEST(CliMapConvert, MapToMapAndRefusedTargets) {
  testing::TempDir dir;
  ASSERT_EQ(Convert(kData + "/maps/sevenths.csv", dir.File("sevenths.map")).exitCode, 0);
  ASSERT_EQ(Convert(dir.File("sevenths.map"), dir.File("sevenths.txt")).exitCode, 0);
  TFloatMap map;
  map.LoadFromFile(dir.File("sevenths.txt"));
  // (2 - 9) / 7 is exactly -1, so the value must survive CSV, then map, then text, unchanged.
  EXPECT_EQ(map.ElementAt(2, 3), (2 - 9) / 7.0);

  // CSV and mat are refused as targets; a two-plane complex map cannot be written as text.
  const struct {
    std::string in, out, message;
  } refused[] = {
      {kData + "/maps/sevenths.csv", dir.File("a.csv"), "Unsupported file format"},
      {kData + "/maps/sevenths.csv", dir.File("a.mat"), "Unsupported file format"},
      {kData + "/maps/type64_planes2.map", dir.File("a.txt"), "Unsupported file format for complex data"},
  };
  for (const auto& r : refused) {
    const testing::TToolResult run = Convert(r.in, r.out);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find(r.message), std::string::npos) << run.output;
    // A refused conversion must not create the target file.
    EXPECT_FALSE(std::filesystem::exists(r.out));
  }
}

}  // namespace
}  // namespace pixtrel
