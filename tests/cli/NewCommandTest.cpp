// pixtrel-cli new: the three kinds of content, the clamping of grey values and the refused
// sizes and texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "cli/RunCli.h"
#include "image/BitmapLoader.h"
#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

using testing::RunCli;
using testing::TRun;

class NewCommandTest : public ::testing::Test {
protected:
  // BitmapLoaders() runs before each read so that this process can load the files the command
  // wrote.
  TLinearBitmap Load(const std::string& path) {
    TLinearBitmap image;
    BitmapLoaders();
    image.LoadFromFile(path);
    return image;
  }
  // Paths inside the temporary folder serve both as the command's target and for reading the
  // result back.
  std::string Out(const char* name) const { return (dir_.Path() / name).string(); }

  testing::TempDir dir_;
};

TEST_F(NewCommandTest, ColourGreyAndExpressionImages) {
  TRun run = RunCli({"new", "5", "3", "color=#12AB7F", Out("c.bmp")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  TLinearBitmap image = Load(Out("c.bmp"));
  ASSERT_EQ(image.PixelFormat(), TPixelFormat::Bgr24);
  ASSERT_EQ(image.Width(), 5);
  ASSERT_EQ(image.Height(), 3);
  // Row(2)[4 * 3 + c] is the last pixel (x = 4) of the last row, at 3 bytes per pixel; Bgr24
  // stores the bytes as 0x7F, 0xAB, 0x12 for #12AB7F.
  EXPECT_EQ(image.Row(2)[4 * 3 + 0], 0x7F);  // blue, green, red
  EXPECT_EQ(image.Row(2)[4 * 3 + 1], 0xAB);
  EXPECT_EQ(image.Row(2)[4 * 3 + 2], 0x12);

  // The image is read at one byte per pixel: 300 clamps to 255 and -4 to 0.
  for (const auto& [content, value] : {std::pair{"gray=300", 255}, std::pair{"gray=-4", 0}, std::pair{"gray=77", 77}}) {
    run = RunCli({"new", "4", "2", content, Out("g.png")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    image = Load(Out("g.png"));
    for (int32_t y = 0; y < 2; ++y)
      for (int32_t x = 0; x < 4; ++x) ASSERT_EQ(image.Row(y)[x], value) << content;
  }

  // Values leaving 0..255 are clamped per pixel, not wrapped; halves round away from zero.
  run = RunCli({"new", "7", "4", "expression=x*50-y*100+0.5", Out("e.png")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  image = Load(Out("e.png"));
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 7; ++x) {
      // For example, (0, 0) gives 0.5 and rounds to 1, (6, 0) gives 300.5 and clamps to 255, and
      // (0, 3) gives -299.5 and clamps to 0.
      const double exact = x * 50.0 - y * 100.0 + 0.5;
      ASSERT_EQ(image.Row(y)[x], std::clamp(std::round(exact), 0.0, 255.0)) << x << "," << y;
    }
}

// The sizes 0 and 32001 and the unfinished expression fail with exit code 1; the five-digit colour
// and the unknown key are usage errors.
TEST_F(NewCommandTest, RefusesBadSizesAndTexts) {
  const struct {
    std::vector<std::string> args;
    const char* message;
    int exitCode;  // 2: a usage error, which prints the usage too
  } cases[] = {
      {{"new", "0", "5", "x.png"}, "Invalid image size", 1},
      {{"new", "32001", "5", "x.png"}, "Invalid image size", 1},
      {{"new", "5", "5", "expression=x+", "x.png"}, "position", 1},
      {{"new", "5", "5", "color=#12AB7", "x.png"}, "invalid colour", 2},
      {{"new", "5", "5", "paint=1", "x.png"}, "unknown content", 2},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    // The last argument is replaced by a path in the temporary folder, so the test can check that
    // no file was written there.
    args.back() = Out(args.back().c_str());
    const TRun run = RunCli(args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(args.back())) << c.message;
  }
}

}  // namespace
}  // namespace pixtrel
