// The documented recipe for many processes (and, with --sshlogin, many machines): GNU parallel
// running "pixtrel-cli apply" on each file gives exactly what "pixtrel-cli batch" gives.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/RunCli.h"
#include "support/Files.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

namespace fs = std::filesystem;

// Makes 200 inputs, runs one chain once through batch and once through GNU parallel file by file,
// and demands byte-identical outputs.
TEST(GnuParallel, RecipeGivesWhatBatchGivesOn200Files) {
  // The command below calls parallel by this same fixed path, so the test skips when it is not
  // there.
  if (::access("/usr/bin/parallel", X_OK) != 0) GTEST_SKIP() << "GNU parallel (package parallel) is not installed";
  testing::TempDir dir;
  const fs::path in = dir.Path() / "in";
  fs::create_directories(in);
  const std::string fixtures = std::string(PIXTREL_TEST_DATA) + "/cli/snapshot/";
  const char* names[] = {"grey.png", "palette.png", "colour.png"};
  std::vector<std::string> inputs;
  for (int i = 0; i < 200; ++i) {
    // The space in each name checks that every path reaches pixtrel-cli as a single argument.
    inputs.push_back((in / ("image " + std::to_string(i) + ".png")).string());
    // i % 3 cycles through the three fixtures: 67 grey, 67 palette and 66 colour files.
    fs::copy_file(fixtures + names[i % 3], inputs.back());
  }
  const std::vector<std::string> chain = {"invert", "+", "rotate-left"};
  const fs::path byBatch = dir.Path() / "batch", byParallel = dir.Path() / "parallel";
  // Only the parallel folder is made here; batch must make its own output folder.
  fs::create_directories(byParallel);

  std::vector<std::string> batch = {"batch", "--output-dir", byBatch.string()};
  batch.insert(batch.end(), chain.begin(), chain.end());
  batch.insert(batch.end(), {"--", in.string()});
  const testing::TRun batchRun = testing::RunCli(batch);
  ASSERT_EQ(batchRun.exitCode, 0) << batchRun.err;

  // parallel --jobs 2 pixtrel-cli apply CHAIN {} OUT/{/} ::: FILES
  std::vector<std::string> parallel = {"/usr/bin/parallel", "--will-cite", "--halt", "now,fail=1", "--jobs", "2",
                                       testing::kCli,       "apply"};
  parallel.insert(parallel.end(), chain.begin(), chain.end());
  // {/} is the input's base name, so each output carries the same name that batch gives it.
  parallel.insert(parallel.end(), {"{}", byParallel.string() + "/{/}", ":::"});
  parallel.insert(parallel.end(), inputs.begin(), inputs.end());
  const testing::TToolResult parallelRun = testing::RunToolWithStatus(parallel, true);
  ASSERT_EQ(parallelRun.exitCode, 0) << parallelRun.output;

  int compared = 0;
  for (const std::string& input : inputs) {
    const std::string name = fs::path(input).filename().string();
    ASSERT_TRUE(fs::exists(byParallel / name)) << name;
    // Bytes are compared rather than pixels, so any difference in encoding counts as well.
    EXPECT_EQ(testing::ReadFileBytes(byParallel / name), testing::ReadFileBytes(byBatch / name)) << name;
    ++compared;
  }
  EXPECT_EQ(compared, 200);
  // Keeps the test from passing if both routes merely copied their inputs unchanged.
  EXPECT_NE(testing::ReadFileBytes(byBatch / "image 0.png"), testing::ReadFileBytes(inputs[0]));
}

}  // namespace
}  // namespace pixtrel
