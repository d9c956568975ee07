/*
 * Runs the pixtrel-cli binary through RunCli on the BMP corpus, on PNG and JPEG files, and on
 * crafted copies in a temporary folder made for each test, checking stdout, stderr and the exit
 * code. Exit code 0 means success. Exit code 1 means a file could not be handled, with one stderr
 * line that starts with the path. Exit code 2 means a usage error. Conversions are judged by
 * comparing the info line of input and output, and PNG/BMP round trips by converting both ends to
 * BMP and comparing bytes. Other tests keep the help text and README in step with the commands and
 * with the extensions of the loader registry.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/TextFormat.h"
#include "cli/RunCli.h"
#include "image/BitmapLoader.h"
#include "image/LoaderRegistry.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace {

using pixtrel::testing::RunCli;
using pixtrel::testing::TRun;

// The trailing slash lets paths below be written as kData + "good/name.bmp".
const std::string kData = std::string(PIXTREL_TEST_DATA) + "/bmp/";

class CliTest : public ::testing::Test {
protected:
  pixtrel::testing::TempDir dir_;
  // Initialised from dir_, so dir_ must stay declared above it: members are built in declaration
  // order, and swapping the two would call Path() on a TempDir not yet constructed.
  const std::string folder_ = dir_.Path().string();
};

}  // namespace

// The expected lines show that info reports the pixel format held after loading, not the file's
// bit depth: the RLE4 and 4-bit files give Indexed8, and the 32-bit V5 file gives Bgr24.
TEST_F(CliTest, InfoPrintsSizeAndPixelFormat) {
  const struct {
    const char* file;
    const char* line;
  } cases[] = {
      {"good/pil_rgb24.bmp", "13x7 Bgr24\n"},     {"good/im_rle8.bmp", "13x7 Indexed8\n"},
      {"good/im_core24.bmp", "13x7 Bgr24\n"},     {"good/hand_rle4.bmp", "13x7 Indexed8\n"},
      {"good/im_v5_32alpha.bmp", "13x7 Bgr24\n"}, {"good/early_4bit.bmp", "16x16 Indexed8\n"},
  };
  for (const auto& c : cases) {
    const TRun run = RunCli({"info", kData + c.file});
    EXPECT_EQ(run.exitCode, 0) << c.file << run.err;
    EXPECT_EQ(run.out, c.line);
  }
}

TEST_F(CliTest, ErrorsGoToStderrWithExitCode1) {
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"info", kData + "bad/two_planes.bmp"}, kData + "bad/two_planes.bmp: Unsupported file format\n"},
      {{"info", kData + "bad/truncated_pixels.bmp"}, kData + "bad/truncated_pixels.bmp: Read less than expected\n"},
      {{"info", kData + "good/pil_rgb24.ppm"}, kData + "good/pil_rgb24.ppm: Unsupported file format: PPM\n"},
      {{"convert", kData + "good/pil_rgb24.bmp", folder_ + "/out.xyz"},
       folder_ + "/out.xyz: Unsupported file format: XYZ\n"},
  };
  for (const auto& c : cases) {
    const TRun run = RunCli(c.args);
    EXPECT_EQ(run.exitCode, 1) << c.args[1];
    EXPECT_EQ(run.err, c.message);
    EXPECT_EQ(run.out, "");
  }
  EXPECT_EQ(RunCli({"info"}).exitCode, 2);  // a usage error
  // A path that does not exist is a file error with exit code 1, not a usage error with exit code
  // 2.
  EXPECT_EQ(RunCli({"info", folder_ + "/missing.bmp"}).exitCode, 1);
  // Every malformed file: a clear error, never a crash.
  DIR* dir = opendir((kData + "bad").c_str());
  ASSERT_NE(dir, nullptr);
  // Skipping names that start with '.' drops "." and ".." along with any hidden file. Every other
  // entry, in whatever order readdir returns them, must fail with exit code 1 and a non-empty
  // message.
  while (dirent* e = readdir(dir)) {
    if (e->d_name[0] == '.') continue;
    const TRun run = RunCli({"info", kData + "bad/" + e->d_name});
    EXPECT_EQ(run.exitCode, 1) << e->d_name;
    EXPECT_FALSE(run.err.empty()) << e->d_name;
  }
  closedir(dir);
}

// Messages a user can act on: each names its file and says what is wrong; a library's own
// description follows the message; content of another format than the name says is named.
TEST_F(CliTest, MessagesNameTheFileAndWhatIsWrong) {
  const std::string png = std::string(PIXTREL_TEST_DATA) + "/fuzz/PNGLoaderFuzz/magick_png8.png";
  const std::string pngAsBmp = folder_ + "/picture.bmp", pngAsJpeg = folder_ + "/picture.jpg";
  const std::string noExtension = folder_ + "/picture", folder = folder_ + "/pictures.png";
  const std::string cutJpeg = folder_ + "/cut.jpg";
  const std::string pngBytes = pixtrel::testing::ReadFileText(png);
  // Each std::ofstream is a temporary, so it is flushed and closed at the end of the statement,
  // before any RunCli reads the copy.
  for (const std::string& copy : {pngAsBmp, pngAsJpeg, noExtension}) std::ofstream(copy, std::ios::binary) << pngBytes;
  // A folder whose name ends in .png, so the extension alone would choose PNG; the message must
  // still say it is a folder.
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  const std::string jpeg = pixtrel::testing::ReadFileText(std::string(PIXTREL_TEST_DATA) + "/jpeg/colour.jpg");
  // Only the first half of the JPEG is kept, so decoding runs out of data and the library's own
  // number and description follow the message.
  std::ofstream(cutJpeg, std::ios::binary) << jpeg.substr(0, jpeg.size() / 2);
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"info", pngAsBmp}, pngAsBmp + ": Unsupported file format (the file holds PNG data)\n"},
      {{"info", pngAsJpeg},
       pngAsJpeg + ": JPEG error #53 (the file holds PNG data) - Not a JPEG file: starts with 0x89 0x50\n"},
      {{"info", cutJpeg}, cutJpeg + ": JPEG error #117 - Corrupt JPEG data: premature end of data segment\n"},
      {{"info", noExtension},
       noExtension + ": Unsupported file format: the name has no extension to choose the format by\n"},
      {{"info", folder}, folder + ": Unsupported file format: a folder, not a file\n"},
      {{"convert", png, noExtension + "2"},
       noExtension + "2: Unsupported file format: the name has no extension to choose the format by\n"},
  };
  for (const auto& c : cases) {
    const TRun run = RunCli(c.args);
    EXPECT_EQ(run.exitCode, 1) << c.args[1];
    EXPECT_EQ(run.err, c.message);
  }
}

// Help is asked for in three ways; each prints the usage and succeeds.
TEST_F(CliTest, HelpPrintsTheUsage) {
  for (const char* ask : {"help", "--help", "-h"}) {
    const TRun run = RunCli({ask});
    EXPECT_EQ(run.exitCode, 0) << ask;
    EXPECT_EQ(run.out.rfind("usage: pixtrel-cli COMMAND", 0), 0u) << ask;
    EXPECT_EQ(run.err, "") << ask;
  }
}

// The help and the README list every command and every extension the format registry reads or
// writes, so that neither falls behind the program.
TEST_F(CliTest, HelpAndReadmeNameEveryCommandAndEveryFormat) {
  const std::string help = RunCli({"help"}).out;
  const std::string readme = pixtrel::testing::ReadFileText(std::string(PIXTREL_TEST_DATA) + "/../../README.md");
  std::istringstream lines(help);
  int commands = 0;
  for (std::string line; std::getline(lines, line);) {
    // Only indented command lines count; "help" is left out of the README check.
    if (line.rfind("  pixtrel-cli ", 0) != 0 || line == "  pixtrel-cli help") continue;
    // "  pixtrel-cli " is 14 characters, so the search starts after the program name. For "
    // pixtrel-cli info FILE" the space is at 18, and substr(2, 16) gives "pixtrel-cli info". With
    // no argument, find returns npos and substr runs to the end of the line.
    const std::string command = line.substr(2, line.find(' ', 14) - 2);  // "pixtrel-cli info"
    EXPECT_NE(readme.find(command), std::string::npos) << command << " is not in the README";
    ++commands;
  }
  EXPECT_GE(commands, 6);
  const pixtrel::TBitmapLoaders& registry = pixtrel::BitmapLoaders();
  for (int i = 0; i < registry.Count(); ++i) {
    for (const std::string& filter : {registry.Item(i).GetLoadFilter(), registry.Item(i).GetSaveFilter()}) {
      const std::vector<std::string_view> parts = pixtrel::SplitOn(filter, '|');
      // Only odd-indexed pieces split on '|' are read as patterns, each split again on ';'. For
      // example, "Bitmap|*.bmp;*.dib" yields "*.bmp" and "*.dib".
      for (size_t j = 1; j < parts.size(); j += 2)
        for (const std::string_view pattern : pixtrel::SplitOn(parts[j], ';')) {
          EXPECT_NE(help.find(pattern), std::string::npos) << pattern << " is not in the help";
          EXPECT_NE(readme.find(pattern), std::string::npos) << pattern << " is not in the README";
        }
    }
  }
}

TEST_F(CliTest, ConvertRoundTripsEveryCorpusFile) {
  DIR* dir = opendir((kData + "good").c_str());
  ASSERT_NE(dir, nullptr);
  int converted = 0;
  while (dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    // Keeps only names ending in ".bmp", which skips "." and ".." and any non-BMP file in the
    // folder.
    if (name.size() < 4 || name.substr(name.size() - 4) != ".bmp") continue;
    const std::string out = folder_ + "/" + name;
    const TRun run = RunCli({"convert", kData + "good/" + name, out});
    ASSERT_EQ(run.exitCode, 0) << name << run.err;
    // Our own file reads back with the same size and format as the original.
    EXPECT_EQ(RunCli({"info", out}).out, RunCli({"info", kData + "good/" + name}).out) << name;
    ++converted;
  }
  closedir(dir);
  // An exact count, so adding a file to or removing one from bmp/good fails this test until the
  // number is changed.
  EXPECT_EQ(converted, 28);
}

TEST_F(CliTest, FailedConvertLeavesAnExistingOutputByteIdentical) {
  const std::string out = folder_ + "/keep.bmp";
  const std::string original = pixtrel::testing::ReadFileText(kData + "good/im_pal4.bmp");
  std::ofstream(out, std::ios::binary) << original;
  // Neither a truncated nor an unsupported input may touch the existing output: it must read back
  // byte for byte as the original.
  for (const char* bad : {"bad/truncated_rle.bmp", "bad/two_planes.bmp"}) {
    EXPECT_EQ(RunCli({"convert", kData + bad, out}).exitCode, 1) << bad;
    EXPECT_TRUE(pixtrel::testing::ReadFileText(out) == original) << bad;
  }
  // An output folder that cannot be written to: the save itself fails.
  const std::string blocked = folder_ + "/blocked.bmp";
  ASSERT_EQ(mkdir(blocked.c_str(), 0700), 0);  // a folder in the way of the rename
  EXPECT_EQ(RunCli({"convert", kData + "good/pil_rgb24.bmp", blocked}).exitCode, 1);
  rmdir(blocked.c_str());
  std::vector<std::string> left;
  DIR* dir = opendir(folder_.c_str());
  while (dirent* e = readdir(dir))
    if (e->d_name[0] != '.' || std::strlen(e->d_name) > 2) left.push_back(e->d_name);
  closedir(dir);
  EXPECT_EQ(left, std::vector<std::string>{"keep.bmp"}) << "no temporary file stays behind";
}

TEST_F(CliTest, ConvertsBetweenPNGAndBMPBothWays) {
  const std::string data = std::string(PIXTREL_TEST_DATA);
  struct Case {
    std::string in;
    const char* expected_info;
  } cases[] = {
      {data + "/png/pypng_ct6_d8_i.png", "13x7 Bgr24\n"},
      {data + "/png/pypng_ct3_d4.png", "13x7 Indexed8\n"},
      {data + "/png/magick_png48.png", "23x11 Bgr24\n"},
      {kData + "good/pil_pal8.bmp", nullptr},
      {kData + "good/pil_rgb24.bmp", nullptr},
  };
  for (const Case& c : cases) {
    const std::string info = RunCli({"info", c.in}).out;
    // A null expected_info means the case checks only that the info line stays the same through
    // the round trip.
    if (c.expected_info) {
      EXPECT_EQ(info, c.expected_info) << c.in;
    }
    // The input's extension decides the middle format: PNG input goes through BMP, and BMP input
    // goes through PNG.
    const bool fromPng = c.in.size() > 4 && c.in.compare(c.in.size() - 4, 4, ".png") == 0;
    const std::string middle = folder_ + (fromPng ? "/middle.bmp" : "/middle.png");
    const std::string back = folder_ + (fromPng ? "/back.png" : "/back.bmp");
    ASSERT_EQ(RunCli({"convert", c.in, middle}).exitCode, 0) << c.in;
    ASSERT_EQ(RunCli({"convert", middle, back}).exitCode, 0) << c.in;
    EXPECT_EQ(RunCli({"info", middle}).out, info) << c.in;
    EXPECT_EQ(RunCli({"info", back}).out, info) << c.in;
    // The round trip keeps the pixels: both ends convert to the same BMP bytes.
    ASSERT_EQ(RunCli({"convert", fromPng ? c.in : back, folder_ + "/a.bmp"}).exitCode, 0);
    ASSERT_EQ(RunCli({"convert", fromPng ? back : c.in, folder_ + "/b.bmp"}).exitCode, 0);
    EXPECT_TRUE(pixtrel::testing::ReadFileText(folder_ + "/a.bmp") ==
                pixtrel::testing::ReadFileText(folder_ + "/b.bmp"))
        << c.in;
  }
}
