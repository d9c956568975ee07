// "pixtrel-cli batch": every output as "pixtrel-cli apply" makes it, outputs never replace inputs
// or existing files unasked, bad inputs reported one by one, a full disk and Ctrl+C end the run
// with no half file and no temporary file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "cli/RunCli.h"
#include "support/Files.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

namespace fs = std::filesystem;
using testing::RunCli;
using testing::TRun;

const std::string kFixtures = std::string(PIXTREL_TEST_DATA) + "/cli/snapshot/";
const std::vector<std::string> kFixtureNames = {"grey.png", "palette.png", "colour.png"};

std::vector<std::string> Args(std::vector<std::string> head, const std::vector<std::string>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// Every file below folder, as paths relative to it.
std::set<std::string> FilesBelow(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (!entry.is_directory()) names.insert(entry.path().lexically_relative(folder).string());
  return names;
}

// What "apply" makes of input with the chain, for comparing.
std::vector<uint8_t> Applied(const std::vector<std::string>& chain, const std::string& input,
                             const testing::TempDir& dir, const std::string& extension = "png") {
  const std::string out = dir.File("reference." + extension);
  const TRun run = RunCli(Args(Args({"apply"}, chain), {input, out}));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  return testing::ReadFileBytes(out);
}

class BatchCommand : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(in_ / "sub");
    for (const std::string& name : kFixtureNames) fs::copy_file(kFixtures + name, in_ / name);
    fs::copy_file(kFixtures + "colour.png", in_ / "sub" / "with space.png");
  }

  testing::TempDir dir_;
  const fs::path in_ = dir_.Path() / "in";
  const fs::path out_ = dir_.Path() / "out";
  const std::vector<std::string> chain_ = {"invert", "+", "resize", "width=30"};
};

TEST_F(BatchCommand, EveryOutputIsWhatApplyMakesAndExistingOutputsAreSkipped) {
  const std::vector<std::string> batch =
      Args(Args({"batch", "--jobs", "2", "--output-dir", out_.string()}, chain_), {"--", in_.string()});
  TRun run = RunCli(batch);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("4 converted, 0 failed, 0 skipped\n"), std::string::npos) << run.err;
  EXPECT_EQ(FilesBelow(out_), (std::set<std::string>{"colour.png", "grey.png", "palette.png", "sub/with space.png"}));
  for (const char* name : {"grey.png", "palette.png", "colour.png", "sub/with space.png"})
    EXPECT_EQ(testing::ReadFileBytes(out_ / name), Applied(chain_, (in_ / name).string(), dir_)) << name;
  // A plain line per file when stdout is no terminal.
  EXPECT_NE(run.out.find(in_.string() + "/sub/with space.png -> " + out_.string() + "/sub/with space.png\n"),
            std::string::npos)
      << run.out;

  // Again: every output exists and is left alone.
  testing::WriteFileText(out_ / "grey.png", "keep me");
  run = RunCli(batch);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("0 converted, 0 failed, 4 skipped\n"), std::string::npos) << run.err;
  EXPECT_EQ(testing::ReadFileText(out_ / "grey.png"), "keep me");

  // --overwrite replaces them.
  run = RunCli(
      Args({"batch", "--overwrite", "--output-dir", out_.string(), "invert", "--"}, {(in_ / "grey.png").string()}));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(testing::ReadFileBytes(out_ / "grey.png"), Applied({"invert"}, (in_ / "grey.png").string(), dir_));
}

TEST_F(BatchCommand, SuffixAndFormatNameTheOutputsBesideTheInputs) {
  const TRun run = RunCli({"batch", "--suffix", "-small", "--format", "bmp", "resize", "width=10", "--",
                           (in_ / "grey.png").string(), (in_ / "colour.png").string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(testing::ReadFileBytes(in_ / "grey-small.bmp"),
            Applied({"resize", "width=10"}, (in_ / "grey.png").string(), dir_, "bmp"));
  EXPECT_EQ(testing::ReadFileBytes(in_ / "colour-small.bmp"),
            Applied({"resize", "width=10"}, (in_ / "colour.png").string(), dir_, "bmp"));
}

// IJG's quality scaling leaves its base luminance table as it is at quality 50; Pillow reads the
// table from the file.
TEST_F(BatchCommand, QualitySetsTheJPEGOutputsQuality) {
  const TRun run =
      RunCli({"batch", "--format", "jpg", "--quality", "50", "invert", "--", (in_ / "colour.png").string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string table =
      testing::RunTool({"/usr/bin/python3", "-c",
                        "import sys; from PIL import Image; print(list(Image.open(sys.argv[1]).quantization[0])[:8])",
                        (in_ / "colour.jpg").string()});
  EXPECT_EQ(table, "[16, 11, 10, 16, 24, 40, 51, 61]\n");
}

TEST_F(BatchCommand, AnInputIsNeverItsOwnOutput) {
  const std::vector<uint8_t> before = testing::ReadFileBytes(in_ / "grey.png");
  // The same extension beside the input, and an output folder that is the input's own folder
  // by another name.
  for (const std::vector<std::string>& naming :
       {std::vector<std::string>{"--format", "png"}, {"--output-dir", (in_ / "sub" / "..").string()}}) {
    const TRun run = RunCli(
        Args(Args({"batch", "--overwrite", "--keep-going"}, naming), {"invert", "--", (in_ / "grey.png").string()}));
    EXPECT_EQ(run.exitCode, 1) << naming[0];
    EXPECT_NE(run.err.find("grey.png: the output would replace the input\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("0 converted, 1 failed, 0 skipped"), std::string::npos) << run.err;
  }
  // No naming option at all is a usage error.
  const TRun run = RunCli({"batch", "invert", "--", (in_ / "grey.png").string()});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("give --output-dir, --suffix or --format"), std::string::npos) << run.err;
  EXPECT_EQ(testing::ReadFileBytes(in_ / "grey.png"), before);
}

TEST_F(BatchCommand, UsageErrors) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--suffix", "x", "invert"}, "expected \"--\" between the operations and the files"},
      {{"--suffix", "x", "invert", "--"}, "expected files or folders after \"--\""},
      {{"--suffix", "x", "--"}, "expected an operation"},
      {{"--jobs", "0", "--suffix", "x", "invert", "--", "a.png"}, "--jobs expects a number from 1 to 1024"},
      {{"--suffix", "a/b", "invert", "--", "a.png"}, "--suffix must not hold \"/\""},
      {{"--suffix", "x", "--colour", "invert", "--", "a.png"}, "unknown option --colour"},
      {{"--suffix", "x", "no-such-operation", "--", "a.png"}, "unknown operation \"no-such-operation\""},
      {{"--suffix", "x", "fourier-transform", "--", "a.png"}, "a transform to a map runs with apply"},
      {{"--suffix", "x", "--quality", "101", "invert", "--", "a.png"}, "--quality must be 1..100"},
  };
  for (const auto& c : cases) {
    const TRun run = RunCli(Args({"batch"}, c.args));
    EXPECT_EQ(run.exitCode, 2) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

// A folder of everything that goes wrong, among good files.
TEST_F(BatchCommand, BadInputsAreReportedOneByOneAndNoneStopsTheRunWithKeepGoing) {
  const fs::path bad = in_ / "bad";
  fs::create_directories(bad);
  testing::WriteFileText(bad / "truncated.png", testing::ReadFileText(kFixtures + "colour.png").substr(0, 100));
  testing::WriteFileText(bad / "notes.txt", "not an image\n");
  testing::WriteFileText(bad / "jpeg-named.png", "\xff\xd8\xff\xe0 not really");
  testing::WriteFileText(bad / "empty.png", "");
  fs::create_symlink("loop.png", bad / "loop.png");
  fs::create_symlink("missing.png", bad / "dangling.png");
  fs::create_symlink("..", bad / "up");  // a link to a folder above: not walked again
  fs::copy_file(kFixtures + "grey.png", bad / "new\nline.png");
  fs::copy_file(kFixtures + "grey.png", bad / "latin1-\xe9.png");
  fs::copy_file(kFixtures + "grey.png", bad / "locked.png");
  fs::permissions(bad / "locked.png", fs::perms::none);
  const bool root = geteuid() == 0;  // root reads a file without permissions

  const TRun run = RunCli(
      Args({"batch", "--keep-going", "--jobs", "2", "--output-dir", out_.string()}, {"invert", "--", in_.string()}));
  EXPECT_EQ(run.exitCode, 1) << run.err;
  const std::vector<std::pair<std::string, std::string>> failures = {
      {"bad/truncated.png", ""},
      {"bad/notes.txt", "Unsupported file format"},
      {"bad/jpeg-named.png", "(the file holds JPEG data)"},
      {"bad/empty.png", "The file is empty"},
      {"bad/loop.png", "Too many levels of symbolic links"},
      {"bad/dangling.png", "No such file or directory"},
      {"bad/up", ""},
  };
  for (const auto& [name, message] : failures) {
    const std::string line = in_.string() + "/" + name + ": ";
    const size_t at = run.err.find(line);
    ASSERT_NE(at, std::string::npos) << name << "\n" << run.err;
    EXPECT_EQ(run.err.find(line, at + 1), std::string::npos) << name << " reported twice";
    EXPECT_NE(run.err.substr(at, run.err.find('\n', at) - at).find(message), std::string::npos) << run.err;
  }
  if (!root) {
    EXPECT_NE(run.err.find(in_.string() + "/bad/locked.png: "), std::string::npos) << run.err;
  }
  // Names that would break the line come out escaped; their files are converted all the same.
  EXPECT_NE(run.out.find("/bad/new\\nline.png -> "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("/bad/latin1-\\xE9.png -> "), std::string::npos) << run.out;
  const size_t converted = root ? 7 : 6;
  EXPECT_NE(
      run.err.find(std::to_string(converted) + " converted, " + std::to_string(root ? 7 : 8) + " failed, 0 skipped\n"),
      std::string::npos)
      << run.err;
  // Every good file converted in full, nothing else written: no half file, no temporary file.
  std::set<std::string> expected = {"colour.png",         "grey.png",          "palette.png",
                                    "sub/with space.png", "bad/new\nline.png", "bad/latin1-\xe9.png"};
  if (root) expected.insert("bad/locked.png");
  EXPECT_EQ(FilesBelow(out_), expected);
  const std::vector<uint8_t> greyInverted = Applied({"invert"}, kFixtures + "grey.png", dir_);
  EXPECT_EQ(testing::ReadFileBytes(out_ / "bad" / "new\nline.png"), greyInverted);
  EXPECT_EQ(testing::ReadFileBytes(out_ / "bad" / "latin1-\xe9.png"), greyInverted);
  // Nothing in the input folder changed either.
  EXPECT_EQ(testing::ReadFileBytes(in_ / "grey.png"), testing::ReadFileBytes(kFixtures + "grey.png"));
}

TEST_F(BatchCommand, WithoutKeepGoingTheFirstFailureEndsTheRun) {
  testing::WriteFileText(in_ / "a-broken.png", "broken");
  const TRun run = RunCli({"batch", "--jobs", "1", "--output-dir", out_.string(), "invert", "--", in_.string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("a-broken.png: "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("0 converted, 1 failed, 0 skipped\n"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(out_ / "colour.png"));
}

// A file size limit stands in for a full disk: the save that meets it fails, the run stops.
TEST_F(BatchCommand, AFullDiskEndsTheCurrentFileCleanlyAndStops) {
  for (int i = 0; i < 6; ++i) fs::copy_file(kFixtures + "colour.png", in_ / ("big" + std::to_string(i) + ".png"));
  const std::vector<std::string> chain = {"resize", "width=300", "height=200"};  // some 75 KB as PNG
  const TRun run = RunCli(
      Args(Args({"batch", "--keep-going", "--jobs", "1", "--output-dir", out_.string()}, chain), {"--", in_.string()}),
      [] {
        const rlimit limit{20000, 20000};
        setrlimit(RLIMIT_FSIZE, &limit);
      });
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_NE(run.err.find("big0.png: "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("File too large"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("stopped: the disk is full"), std::string::npos) << run.err;
  // Nothing after the failing file was started, and the file that met the limit left nothing.
  EXPECT_EQ(run.err.find("big1.png"), std::string::npos) << run.err;
  EXPECT_TRUE(FilesBelow(out_).empty()) << "big0.png comes first";
}

// Ctrl+C reaches the whole process group, as from a terminal.
TEST_F(BatchCommand, InterruptingLeavesWholeFilesOnly) {
  const fs::path many = dir_.Path() / "many";
  fs::create_directories(many);
  for (int i = 0; i < 40; ++i) fs::copy_file(kFixtures + "colour.png", many / ("many" + std::to_string(i) + ".png"));
  const std::vector<std::string> chain = {"resize", "width=400", "+", "median-filter", "size=9"};
  const TRun run = RunCli(
      Args(Args({"batch", "--jobs", "2", "--output-dir", out_.string()}, chain), {"--", many.string()}),
      [] { setpgid(0, 0); },
      [&](pid_t child) {
        for (int i = 0; i < 2000 && !fs::exists(out_ / "many1.png"); ++i)
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        kill(-child, SIGINT);
      });
  EXPECT_EQ(run.exitCode, 130) << run.err;
  EXPECT_NE(run.err.find("interrupted"), std::string::npos) << run.err;
  // The files cut short count neither as converted nor as failed.
  EXPECT_NE(run.err.find(" converted, 0 failed, 0 skipped\n"), std::string::npos) << run.err;
  const std::vector<uint8_t> whole = Applied(chain, kFixtures + "colour.png", dir_);
  const std::set<std::string> written = FilesBelow(out_);
  EXPECT_LT(written.size(), 40u);
  for (const std::string& name : written) EXPECT_EQ(testing::ReadFileBytes(out_ / name), whole) << name;
}

}  // namespace
}  // namespace pixtrel
