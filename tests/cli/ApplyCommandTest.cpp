/*
 * Tests the "ops" and "apply" commands by running the program through RunCli and checking its exit
 * code, its standard streams and the files it leaves behind. The ops test builds the expected
 * listing from OperationCatalogue, so the listing and the catalogue must agree. Before each test,
 * the ApplyCommand fixture writes a 5x3 BGR image and an output file holding "keep me", so every
 * failing case can check that the output was not touched. The selection test compares against a
 * stored reference and then checks a hard-edged rectangle pixel by pixel.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/catalogue/ParameterValues.h"
#include "cli/RunCli.h"
#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

using testing::RunCli;
using testing::TRun;

TEST(OpsCommand, ListsEveryOperationWithItsParameters) {
  const TRun run = RunCli({"ops"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::string expected;
  for (const TCommandRow& row : OperationCatalogue()) {
    // Rows routed to the shell do not appear in the listing, so the expected text skips them as
    // well.
    if (row.route == TCommandRoute::Shell) continue;
    expected += CliName(row);
    for (const TParameterSpec& spec : row.parameters) expected += " " + DescribeParameter(spec);
    expected += "\n";
  }
  EXPECT_EQ(run.out, expected);
  // A few lines spelled out, so that the format itself is pinned down.
  for (const char* line : {"\ninvert gamma=1[0.1..10]\n", "\nmedian-filter size=3[2..1000]\n",
                           "\nlapp-filter number-of-iterations=16[1..1000000]\n", "\nflip\n"})
    EXPECT_NE(("\n" + run.out).find(line), std::string::npos) << line;
}

class ApplyCommand : public ::testing::Test {
protected:
  void SetUp() override {
    // The loaders are registered before SaveToFile, because the bitmap reaches its savers through
    // the registry.
    BitmapLoaders();
    TLinearBitmap image(5, 3, TPixelFormat::Bgr24);
    // The bytes wrap modulo 256, so every byte differs from its neighbours; for example, i = 16
    // gives 272, which becomes 16.
    for (int32_t i = 0; i < image.Size(); ++i) image.Pixels()[i] = static_cast<uint8_t>(i * 17);
    image.SaveToFile(input_);
    // This text stands for an earlier output that no failing run may replace.
    testing::WriteFileText(output_, "keep me");
  }

  testing::TempDir dir_;
  // dir_ is declared before these members, so it exists when File() is called to build the paths.
  const std::string input_ = dir_.File("in.bmp");
  const std::string output_ = dir_.File("out.bmp");
};

TEST_F(ApplyCommand, FailuresLeaveTheOutputAlone) {
  // Exit code 2 marks a bad command line, found before any image is read; exit code 1 marks a
  // failure while the image is loaded or processed.
  const struct {
    std::vector<std::string> args;
    int exitCode;
    const char* message;
  } cases[] = {
      {{"no-such-operation"}, 2, "unknown operation \"no-such-operation\""},
      {{"invert", "gamma=abc"}, 2, "Invalid value for gamma: abc"},
      {{"invert", "gamma=0"}, 2, "gamma must be between 0.1 and 10"},
      {{"invert", "size=3"}, 2, "Unknown parameter: size"},
      {{"invert", "gamma"}, 2, "expected PARAM=VALUE"},
      {{"invert", "--select", "1,2,3"}, 2, "--select expects X,Y,W,H"},
      {{"invert", "--feather", "300"}, 2, "--feather must be 0..254"},
      {{"inverse-fourier-transform"}, 1, "The operation cannot be done on this kind of image"},
      {{"fourier-transform"}, 1, "Unsupported file format"},
      {{"treat-as-grayscale"}, 1, "The operation cannot be done on this kind of image"},
  };
  // The operation and its options always come between "apply" and the input and output paths.
  for (const auto& c : cases) {
    std::vector<std::string> args{"apply"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back(input_);
    args.push_back(output_);
    const TRun run = RunCli(args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args[0] << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(testing::ReadFileText(output_), "keep me") << c.args[0];
  }
  // A missing input is a runtime failure (1), and a missing output argument is a usage error (2).
  EXPECT_EQ(RunCli({"apply", "invert", dir_.File("missing.bmp"), output_}).exitCode, 1);
  EXPECT_EQ(RunCli({"apply", "invert", input_}).exitCode, 2);
  EXPECT_EQ(testing::ReadFileText(output_), "keep me");
  // Only in.bmp and out.bmp remain, so no failing run left a temporary file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path()), {}), 2);
}

TEST_F(ApplyCommand, InvertWritesTheNegative) {
  const TRun run = RunCli({"apply", "invert", "gamma=1", input_, output_});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");  // no progress bar when stderr is not a terminal
  TLinearBitmap before, after;
  before.LoadFromFile(input_);
  after.LoadFromFile(output_);
  ASSERT_EQ(after.PixelFormat(), TPixelFormat::Bgr24);
  // With Bgr24, each row of 5 pixels holds 15 bytes, and every channel is inverted.
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 15; ++x) EXPECT_EQ(after.Row(y)[x], 255 - before.Row(y)[x]);
}

// An enumeration takes its choice's name as well as its number: both give the same bytes.
TEST_F(ApplyCommand, ChoicesAreTakenByNameOrNumber) {
  const std::string byNumber = dir_.File("number.bmp");
  // The numeric form is written to its own file, so the two results can be compared byte for byte.
  ASSERT_EQ(RunCli({"apply", "smooth", "filter-size=2", "direction=2", "filter-type=2", input_, byNumber}).exitCode, 0);
  const TRun run =
      RunCli({"apply", "smooth", "filter-size=2", "direction=vertical", "filter-type=gauss-blur", input_, output_});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(testing::ReadFileText(output_), testing::ReadFileText(byNumber));
  const TRun wrong = RunCli({"apply", "smooth", "direction=diagonal", input_, output_});
  EXPECT_EQ(wrong.exitCode, 2);
  EXPECT_NE(wrong.err.find("Invalid value for direction: diagonal (a number or one of both, horizontal, vertical)"),
            std::string::npos)
      << wrong.err;
}

}  // namespace
}  // namespace pixtrel

namespace pixtrel {
namespace {

// A feather of 16 softens the rectangle's edge, and a reference file stored with the test data
// fixes the exact bytes.
TEST(ApplyCommandSelection, LimitsToTheRectangleAsTheShellDoes) {
  BitmapLoaders();
  testing::TempDir dir;
  const std::string folder = std::string(PIXTREL_TEST_DATA) + "/operations/";
  const std::string out = dir.File("out.png");
  const TRun run =
      RunCli({"apply", "invert", "--select", "50,60,100,80", "--feather", "16", folder + "random_bgr24.png", out});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  TLinearBitmap actual, expected;
  actual.LoadFromFile(out);
  expected.LoadFromFile(folder + "invert_select_f16.png");
  ASSERT_EQ(actual.PixelFormat(), TPixelFormat::Bgr24);
  ASSERT_EQ(actual.Size(), expected.Size());
  EXPECT_TRUE(std::equal(actual.Pixels(), actual.Pixels() + actual.Size(), expected.Pixels()));

  // The options come in the other order here, and a feather of 0 gives a hard edge that can be
  // checked by hand.
  ASSERT_EQ(RunCli({"apply", "invert", "--feather", "0", "--select", "50,60,100,80", folder + "random_bgr24.png", out})
                .exitCode,
            0);
  TLinearBitmap original, sharp;
  original.LoadFromFile(folder + "random_bgr24.png");
  sharp.LoadFromFile(out);
  int32_t changed = 0;
  // x counts bytes, not pixels, so x / 3 is the pixel column; the loops assume a 256x256 fixture.
  for (int32_t y = 0; y < 256; ++y)
    for (int32_t x = 0; x < 256 * 3; ++x) {
      // Selecting 50,60,100,80 covers columns 50 to 149 and rows 60 to 139, both inclusive.
      const bool inside = x / 3 >= 50 && x / 3 <= 149 && y >= 60 && y <= 139;
      ASSERT_EQ(sharp.Row(y)[x], inside ? 255 - original.Row(y)[x] : original.Row(y)[x]) << x << "," << y;
      changed += inside;
    }
  // The rectangle is 100 by 80 pixels with 3 bytes each, which gives 24000 inverted bytes.
  EXPECT_EQ(changed, 100 * 80 * 3);
}

}  // namespace
}  // namespace pixtrel
