// pixtrel-cli characterize: an image as text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/RunCli.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

const std::string kPortrait = std::string(PIXTREL_TEST_DATA) + "/characterize/portrait.png";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "the last line ends with a line feed";
  return lines;
}

// In a monospaced face the image is scaled to exactly Columns cells a row; the dark ground at the
// left edge starts every row with ink, the light face in the middle is drawn with light characters.
TEST(CharacterizeCommand, WritesThePortraitAsRowsOfTheAskedWidth) {
  testing::TempDir dir;
  const std::string out = dir.File("portrait.txt");
  const testing::TRun run =
      testing::RunCli({"characterize", "font=monospace", "size=10", "columns=40", kPortrait, out});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> rows = Lines(testing::ReadFileText(out));
  ASSERT_GE(rows.size(), 15u);
  ASSERT_LE(rows.size(), 40u);
  for (const std::string& row : rows) {
    EXPECT_LE(row.size(), 40u * 2) << row;  // 40 characters, some of them two UTF-8 bytes
    EXPECT_FALSE(row.empty() || row[0] == ' ') << "the dark ground starts every row";
  }
}

TEST(CharacterizeCommand, RefusesWrongArgumentsWithTheUsage) {
  testing::TempDir dir;
  const std::string out = dir.File("out.txt");
  const std::vector<std::vector<std::string>> cases = {
      {"characterize", kPortrait},
      {"characterize", "columns=0", kPortrait, out},
      {"characterize", "size=1000", kPortrait, out},
      {"characterize", "charset=", kPortrait, out},
  };
  for (const std::vector<std::string>& args : cases) {
    const testing::TRun run = testing::RunCli(args);
    EXPECT_NE(run.exitCode, 0) << args[1];
    EXPECT_FALSE(run.err.empty());
  }
  EXPECT_FALSE(std::filesystem::exists(out));
  EXPECT_EQ(testing::RunCli({"characterize", dir.File("missing.png"), out}).exitCode, 1);
}

}  // namespace
}  // namespace pixtrel
