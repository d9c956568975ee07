// "pixtrel-cli apply A + B + C IN OUT" against the same steps run one by one through PNG files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/RunCli.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

using testing::RunCli;
using testing::TRun;

// PIXTREL_TEST_DATA is a macro holding the test data root; the snapshot fixtures sit below it.
const std::string kFixtures = std::string(PIXTREL_TEST_DATA) + "/cli/snapshot/";
using TSteps = std::vector<std::vector<std::string>>;

// Every step through its own PNG file, the last one into out; the run of the last step, or of
// the first that fails.
TRun ApplyOneByOne(const TSteps& steps, const std::string& in, const std::string& out, const testing::TempDir& dir) {
  // Each step reads the previous step's file. The intermediate step files are reused and
  // overwritten across chains and fixtures.
  std::string from = in;
  TRun run;
  for (size_t i = 0; i < steps.size(); ++i) {
    // Only the last step writes to out, so a chain of one step goes straight from in to out.
    const std::string to = i + 1 == steps.size() ? out : dir.File("step" + std::to_string(i) + ".png");
    std::vector<std::string> args{"apply"};
    args.insert(args.end(), steps[i].begin(), steps[i].end());
    args.insert(args.end(), {from, to});
    run = RunCli(args);
    // Stopping before from is advanced keeps later steps from running. The failing run is
    // returned, so its error text can be compared with the chain's.
    if (run.exitCode != 0) break;
    from = to;
  }
  return run;
}

// For example, {{"invert"}, {"flip"}} gives "apply invert + flip"; the caller appends the input
// and output paths.
std::vector<std::string> ChainArguments(const TSteps& steps) {
  std::vector<std::string> args{"apply"};
  for (size_t i = 0; i < steps.size(); ++i) {
    if (i > 0) args.push_back("+");
    args.insert(args.end(), steps[i].begin(), steps[i].end());
  }
  return args;
}

TEST(ApplyChain, EqualsTheStepsOneByOneThroughFiles) {
  const TSteps chains[] = {
      {{"resize", "width=50"}, {"sharpen", "strength=20"}, {"convert-to-256-colors"}},
      {{"convert-to-24-bit"}, {"resize", "width=50"}, {"sharpen", "strength=20"}, {"convert-to-256-colors"}},
      {{"invert"}, {"flip"}, {"median-filter", "size=5"}},
      {{"convert-to-256-colors", "dithering=2"}, {"rotate", "angle=30"}, {"invert"}},
      {{"color-mapper", "brightness=40"}, {"resize", "width=20", "height=40"}, {"rotate-left"}},
  };
  testing::TempDir dir;
  for (const TSteps& steps : chains) {
    int completed = 0;
    // Every chain runs on three fixtures, since some steps refuse some kinds of image.
    for (const char* fixture : {"grey.png", "palette.png", "colour.png"}) {
      SCOPED_TRACE(std::string(fixture) + " " + steps[0][0] + " + " + steps[1][0] + " + ...");
      const TRun oneByOne = ApplyOneByOne(steps, kFixtures + fixture, dir.File("one-by-one.png"), dir);
      std::vector<std::string> args = ChainArguments(steps);
      args.insert(args.end(), {kFixtures + fixture, dir.File("chain.png")});
      const TRun chain = RunCli(args);
      // A step refused on this kind of image fails the chain in the same words.
      ASSERT_EQ(chain.exitCode, oneByOne.exitCode) << chain.err;
      if (chain.exitCode != 0) {
        EXPECT_EQ(chain.err, oneByOne.err);
        continue;
      }
      // The comparison is byte for byte, so the chain must match both the pixels and the encoding
      // of the file-by-file result.
      EXPECT_EQ(testing::ReadFileBytes(dir.File("chain.png")), testing::ReadFileBytes(dir.File("one-by-one.png")));
      ++completed;
    }
    // At least two fixtures must pass through the whole chain, so a chain that fails everywhere
    // cannot pass on matching error messages alone.
    EXPECT_GE(completed, 2) << steps[0][0] << " + " << steps[1][0] << " + ...";
  }
}

// The selection and feather are passed to each separate step and once to the chain. The two must
// agree, so the chain applies the selection to every step, not only the last.
TEST(ApplyChain, SelectionLimitsEveryStep) {
  const TSteps steps = {{"invert"}, {"median-filter", "size=5"}};
  testing::TempDir dir;
  const std::string in = kFixtures + "colour.png";
  std::string from = in;
  for (size_t i = 0; i < steps.size(); ++i) {
    const std::string to = dir.File("step" + std::to_string(i) + ".png");
    std::vector<std::string> args{"apply", steps[i][0]};
    args.insert(args.end(), steps[i].begin() + 1, steps[i].end());
    args.insert(args.end(), {"--select", "3,4,20,10", "--feather", "3", from, to});
    ASSERT_EQ(RunCli(args).exitCode, 0);
    from = to;
  }
  std::vector<std::string> args = ChainArguments(steps);
  args.insert(args.end(), {"--select", "3,4,20,10", "--feather", "3", in, dir.File("chain.png")});
  ASSERT_EQ(RunCli(args).exitCode, 0);
  EXPECT_EQ(testing::ReadFileBytes(dir.File("chain.png")), testing::ReadFileBytes(from));
}

TEST(ApplyChain, StepsFileGivesWhatTheCommandLineGives) {
  testing::TempDir dir;
  // The file exercises whole-line comments, blank lines, trailing comments, leading spaces, a
  // quoted value containing spaces and a "+" within one line.
  testing::WriteFileText(dir.File("steps.txt"),
                         "# a comment line\n"
                         "\n"
                         "resize width=30   # up from 37\n"
                         "  color-mapper preset=6 points=\"0,0 128,200 255,255\"\n"
                         "sharpen strength=20 + invert\n");
  const std::string in = kFixtures + "colour.png";
  ASSERT_EQ(RunCli({"apply", "--steps", dir.File("steps.txt"), in, dir.File("file.png")}).exitCode, 0);
  // On the command line the quoted value is a single argument without its quotes.
  const TRun run = RunCli({"apply", "resize", "width=30", "+", "color-mapper", "preset=6", "points=0,0 128,200 255,255",
                           "+", "sharpen", "strength=20", "+", "invert", in, dir.File("line.png")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(testing::ReadFileBytes(dir.File("file.png")), testing::ReadFileBytes(dir.File("line.png")));
  // The quoted points reached the operation: without them the result differs.
  ASSERT_EQ(RunCli({"apply", "resize", "width=30", "+", "color-mapper", "preset=6", "+", "sharpen", "strength=20", "+",
                    "invert", in, dir.File("other.png")})
                .exitCode,
            0);
  // Dropping the points must change the output; otherwise the equality above would not prove that
  // the quoted value was read.
  EXPECT_NE(testing::ReadFileBytes(dir.File("other.png")), testing::ReadFileBytes(dir.File("line.png")));
}

// A colour written "#RRGGBB" is a value, not a comment: only a "#" that starts a word is one.
TEST(ApplyChain, ColoursWrittenWithAHashSignReachTheOperationFromAStepsFile) {
  testing::TempDir dir;
  // On the first line, "#ff8800" follows "=" inside one word and stays a value, while "# orange"
  // starts a word and is a comment. The second line gives the same kind of value in quotes.
  testing::WriteFileText(dir.File("steps.txt"),
                         "resize-canvas width=50 height=40 position=4 background=#ff8800 # orange\n"
                         "resize-canvas width=60 height=50 position=4 background=\"#0000ff\"\n");
  const std::string in = kFixtures + "colour.png";
  const TRun file = RunCli({"apply", "--steps", dir.File("steps.txt"), in, dir.File("file.png")});
  ASSERT_EQ(file.exitCode, 0) << file.err;
  const TRun line =
      RunCli({"apply", "resize-canvas", "width=50", "height=40", "position=4", "background=#ff8800", "+",
              "resize-canvas", "width=60", "height=50", "position=4", "background=#0000ff", in, dir.File("line.png")});
  ASSERT_EQ(line.exitCode, 0) << line.err;
  EXPECT_EQ(testing::ReadFileBytes(dir.File("file.png")), testing::ReadFileBytes(dir.File("line.png")));
}

TEST(ApplyChain, MalformedChainsAreUsageErrorsAndLeaveTheOutputAlone) {
  testing::TempDir dir;
  testing::WriteFileText(dir.File("empty.txt"), "# nothing\n\n");
  testing::WriteFileText(dir.File("quote.txt"), "color-balance-and-curves points=\"0,0\n");
  // One operation followed by 1 MiB of "#" is over the limit, so the size check must refuse the
  // file, even though the rest would parse as a comment.
  testing::WriteFileText(dir.File("large.txt"), "invert\n" + std::string(1 << 20, '#'));
  testing::WriteFileText(dir.File("out.png"), "keep me");
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"invert", "+"}, "expected an operation after \"+\""},
      {{"+", "invert"}, "expected an operation before \"+\""},
      {{"invert", "+", "+", "flip"}, "expected an operation before \"+\""},
      {{"invert", "+", "no-such-operation"}, "unknown operation \"no-such-operation\""},
      {{"invert", "+", "median-filter", "size=0"}, "size must be between 2 and 1000"},
      {{"invert", "+", "fourier-transform"}, "\"fourier-transform\" makes a map: it cannot be part of a chain"},
      {{"--steps", dir.File("empty.txt")}, "holds no operation"},
      {{"--steps", dir.File("quote.txt")}, "line 1: unclosed quote"},
      {{"--steps", dir.File("missing.txt")}, "cannot read the steps file"},
      {{"--steps", dir.Path().string()}, "not a regular file"},
      {{"--steps", dir.File("large.txt")}, "is larger than 1 MiB"},
      {{"--steps", dir.File("empty.txt"), "invert"}, "exclude each other"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"apply"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {kFixtures + "grey.png", dir.File("out.png")});
    const TRun run = RunCli(args);
    // Each malformed chain must be a usage error with exit code 2. It must also leave the existing
    // output file holding "keep me", not even partly overwritten.
    EXPECT_EQ(run.exitCode, 2) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(testing::ReadFileText(dir.File("out.png")), "keep me");
  }
}

}  // namespace
}  // namespace pixtrel
