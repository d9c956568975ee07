#include <gtest/gtest.h>

#include <string>

#include "cli/RunCli.h"
#include "image/LinearBitmap.h"
#include "support/MorphologyFixtures.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

using testing::LoadMorphologyFixture;
using testing::RunCli;
using testing::SamePixels;

const std::string kFolder = std::string(PIXTREL_TEST_DATA) + "/morphology/";

TLinearBitmap ApplyThroughCli(const std::string& operation, const std::string& input) {
  testing::TempDir dir;
  const std::string out = dir.File("out.png");
  const testing::TRun run = RunCli({"apply", operation, kFolder + input + ".png", out});
  EXPECT_EQ(run.exitCode, 0) << operation << ": " << run.err;
  TLinearBitmap result;
  if (run.exitCode == 0) result.LoadFromFile(out);
  return result;
}

// The commands use the cross centred at (1, 1): the same references as the algorithm tests, on a
// grey photo and on a colour image.
TEST(MorphologyCommand, AppliesTheCross) {
  const struct {
    const char* command;
    const char* suffix;
  } commands[] = {{"erosion", "erode"}, {"dilation", "dilate"}, {"open", "open"}, {"close", "close"}};
  for (const char* input : {"rose", "random_colour"})
    for (const auto& c : commands) {
      SCOPED_TRACE(std::string(c.command) + " " + input);
      EXPECT_TRUE(
          SamePixels(ApplyThroughCli(c.command, input), LoadMorphologyFixture(std::string(input) + "_" + c.suffix)));
    }
  EXPECT_TRUE(SamePixels(ApplyThroughCli("skeletonize", "rose"), LoadMorphologyFixture("rose_skeleton")));
}

// A colour image becomes grey (the image model's grey level) before its skeleton is taken.
TEST(MorphologyCommand, SkeletonizeMakesColorGrayFirst) {
  EXPECT_TRUE(SamePixels(ApplyThroughCli("skeletonize", "random_colour"),
                         testing::LoadFixtureImage("cli/commands/skeleton_of_grey.png")));
}

}  // namespace
}  // namespace pixtrel
