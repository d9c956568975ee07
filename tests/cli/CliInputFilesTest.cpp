// What pixtrel-cli reads: only regular files, each opened once; messages that name the file
// they are about and quote its content harmlessly; selections that select something.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/RunCli.h"
#include "support/Files.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace {

using pixtrel::testing::RunCli;
using pixtrel::testing::RunToolWithStatus;
using pixtrel::testing::TRun;

const std::string kData = std::string(PIXTREL_TEST_DATA);
const std::string kRgb = kData + "/bmp/good/pil_rgb24.bmp";  // 13 x 7

class CliInputFiles : public ::testing::Test {
protected:
  std::string Copy(const std::string& from, const std::string& name) {
    const std::string to = dir_.File(name);
    pixtrel::testing::WriteFileBytes(to, pixtrel::testing::ReadFileBytes(from));
    return to;
  }
  pixtrel::testing::TempDir dir_;
};

// A FIFO or a socket is refused at once: a FIFO with no writer would keep the program waiting
// (the old content check opened the path a second time), and neither can be read twice.
TEST_F(CliInputFiles, WhatIsNotARegularFileIsRefusedAtOnce) {
  const std::string fifo = dir_.File("pipe.png"), fifoMap = dir_.File("pipe.txt");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(fifoMap.c_str(), 0600), 0);
  const std::string socketPath = dir_.File("socket.bmp");
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
  ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"info", fifo}, fifo + ": Unsupported file format: a FIFO, not a file\n"},
      {{"convert", fifoMap, dir_.File("out.png")}, fifoMap + ": Unsupported file format: a FIFO, not a file\n"},
      {{"info", socketPath}, socketPath + ": Unsupported file format: a socket, not a file\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> command = {"timeout", "20", pixtrel::testing::kCli};
    command.insert(command.end(), c.args.begin(), c.args.end());
    const auto run = RunToolWithStatus(command, /*withStderr=*/true);
    EXPECT_EQ(run.exitCode, 1) << c.args[1];  // 124: it waited until the time ran out
    EXPECT_EQ(run.output, c.message);
  }
  ::close(listener);
}

// Every message names its file: images, maps and the files operations read; an empty file
// says so; content of another format than the name says is named for every format we read.
TEST_F(CliInputFiles, MessagesNameTheirFile) {
  const std::string empty = dir_.File("empty.jpg");
  pixtrel::testing::WriteFileText(empty, "");
  const std::string gifAsPng = Copy(kData + "/gif/im_colour.gif", "gif.png");
  const std::string icoAsPng = Copy(kData + "/ico/im_24.ico", "ico.png");
  const std::string curAsBmp = Copy(kData + "/ico/icotool_cursor.cur", "cur.bmp");
  const std::string pcxAsBmp = Copy(kData + "/pcx/im_rgb.pcx", "pcx.bmp");
  const std::string emfAsPng = Copy(kData + "/metafile/text.emf", "emf.png");
  const std::string garbage = dir_.File("garbage.txt");
  pixtrel::testing::WriteFileText(garbage, "1 2\ngarbage 3\n");
  const std::string shortMap = dir_.File("short.col"), shortFilter = dir_.File("short.fir");
  pixtrel::testing::WriteFileBytes(shortMap, std::vector<uint8_t>(100, 0));
  pixtrel::testing::WriteFileBytes(shortFilter, std::vector<uint8_t>(100, 0));
  const std::string out = dir_.File("out.png");
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"info", empty}, empty + ": The file is empty\n"},
      {{"info", gifAsPng}, gifAsPng + ": Invalid PNG header (the file holds GIF data)\n"},
      {{"info", icoAsPng}, icoAsPng + ": Invalid PNG header (the file holds ICO data)\n"},
      {{"info", curAsBmp}, curAsBmp + ": Unsupported file format (the file holds CUR data)\n"},
      {{"info", pcxAsBmp}, pcxAsBmp + ": Unsupported file format (the file holds PCX data)\n"},
      {{"info", emfAsPng}, emfAsPng + ": Invalid PNG header (the file holds EMF data)\n"},
      {{"convert", garbage, out}, garbage + ": Invalid number format: garbage\n"},
      {{"apply", "color-mapper", "file=" + shortMap, kRgb, out}, shortMap + ": Read less than expected\n"},
      {{"apply", "user-defined-filter", "file=" + shortFilter, kRgb, out}, shortFilter + ": Read less than expected\n"},
  };
  for (const auto& c : cases) {
    const TRun run = RunCli(c.args);
    EXPECT_EQ(run.exitCode, 1) << c.args[1];
    EXPECT_EQ(run.err, c.message);
  }
}

// File content quoted in a message shows control characters as \xNN and is cut after 80
// characters, so a file cannot send escape sequences or a screenful of text to the terminal.
TEST_F(CliInputFiles, QuotedContentCannotControlTheTerminal) {
  const std::string text = dir_.File("escape.txt");
  pixtrel::testing::WriteFileText(text, "1 \x1b[2J\x1b]0:title\x07" + std::string(70000, 'x') + " 2\n");
  const TRun run = RunCli({"convert", text, dir_.File("out.png")});
  EXPECT_EQ(run.exitCode, 1);
  // 80 characters: the 14 of ESC [ 2 J ESC ] 0 : t i t l e BEL, and 66 x.
  EXPECT_EQ(run.err, text + ": Invalid number format: \\x1b[2J\\x1b]0:title\\x07" + std::string(66, 'x') + "...\n");
}

// A selection wholly outside the image is a usage error; one partly outside is clipped.
TEST_F(CliInputFiles, ASelectionOutsideTheImageIsRefused) {
  const std::string out = dir_.File("out.bmp");
  for (const char* selection : {"13,0,5,5", "0,7,5,5", "1000,1000,10,10"}) {
    const TRun run = RunCli({"apply", "invert", "--select", selection, kRgb, out});
    EXPECT_EQ(run.exitCode, 2) << selection;
    EXPECT_EQ(run.err.rfind("pixtrel-cli apply: The selection lies outside the image\n", 0), 0u) << run.err;
  }
  EXPECT_FALSE(std::filesystem::exists(out));
  EXPECT_EQ(RunCli({"apply", "invert", "--select", "12,6,10,10", kRgb, out}).exitCode, 0);
}

// Values inside a parameter's range but so small that the arithmetic would overflow are handled
// by the operations, not refused with a floating-point error that names nothing.
TEST_F(CliInputFiles, TinyParameterValuesDoNotFailTheOperation) {
  const std::string out = dir_.File("out.bmp");
  for (const std::vector<std::string>& operation :
       {std::vector<std::string>{"salt-pepper-noise", "noise-strength=1e-10"},
        {"salt-pepper-noise", "noise-strength=4e-320"},
        {"sharpen", "edge-detection=1e-300"},
        {"adaptive-smooth-sharpen-filter", "edge-detection=1e-300"},
        {"adaptive-smooth-sharpen-filter", "edge-detection=5e-324"}}) {
    std::vector<std::string> args = {"apply"};
    args.insert(args.end(), operation.begin(), operation.end());
    args.insert(args.end(), {kRgb, out});
    const TRun run = RunCli(args);
    EXPECT_EQ(run.exitCode, 0) << operation[0] << " " << operation[1] << ": " << run.err;
  }
  // One pixel in 1000 / 1e-10: practically none changes.
  const std::string copy = dir_.File("copy.bmp");
  ASSERT_EQ(RunCli({"convert", kRgb, copy}).exitCode, 0);
  ASSERT_EQ(RunCli({"apply", "salt-pepper-noise", "noise-strength=1e-10", kRgb, out}).exitCode, 0);
  EXPECT_EQ(pixtrel::testing::ReadFileBytes(out), pixtrel::testing::ReadFileBytes(copy));
}

}  // namespace
