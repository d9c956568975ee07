// pixtrel-cli info and convert on the hand-built CR2 files of tests/data/cr2.
#include <gtest/gtest.h>

#include <string>

#include "cli/RunCli.h"
#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"
#include "support/FixtureImages.h"
#include "support/TempDir.h"

namespace {

using pixtrel::testing::RunCli;

const std::string kData = std::string(PIXTREL_TEST_DATA) + "/cr2/";

TEST(CR2Cli, InfoAndConvertReadTheEmbeddedPicture) {
  const struct {
    const char* file;
    int exitCode;
    std::string out;  // stdout, or stderr after the file name when the code is 1
  } cases[] = {
      {"first_ifd.cr2", 0, "24x10 Bgr24\n"},
      {"second_ifd.cr2", 0, "24x10 Bgr24\n"},
      {"orientation6.cr2", 0, "10x24 Bgr24\n"},
      {"orientation8.cr2", 0, "10x24 Bgr24\n"},
      {"big_endian.cr2", 1, ": Unsupported file format\n"},
      {"cyclic.cr2", 1, ": Unsupported file format\n"},
      {"ifd_past_end.cr2", 1, ": Read less than expected\n"},
      {"strip_past_end.cr2", 1, ": Read less than expected\n"},
  };
  // Each file is run through info; success is checked on stdout and failure on stderr.
  for (const auto& c : cases) {
    const pixtrel::testing::TRun run = RunCli({"info", kData + c.file});
    EXPECT_EQ(run.exitCode, c.exitCode) << c.file;
    // A failure's message is prefixed with the full path, so for big_endian.cr2 the expected
    // stderr is kData + "big_endian.cr2: Unsupported file format\n".
    EXPECT_EQ(c.exitCode == 0 ? run.out : run.err, c.exitCode == 0 ? c.out : kData + c.file + c.out);
  }
  pixtrel::testing::TempDir dir;
  const std::string png = dir.File("turned.png");
  ASSERT_EQ(RunCli({"convert", kData + "orientation8.cr2", png}).exitCode, 0);
  pixtrel::BitmapLoaders();
  pixtrel::TLinearBitmap converted, direct;
  converted.LoadFromFile(png);
  // The CR2 is loaded directly here, so the comparison checks that convert produces the same
  // pixels as the loader, including the orientation turn.
  direct.LoadFromFile(kData + "orientation8.cr2");
  EXPECT_TRUE(pixtrel::testing::SamePixels(converted, direct));
  // Nothing writes CR2.
  const pixtrel::testing::TRun back = RunCli({"convert", png, dir.File("back.cr2")});
  EXPECT_EQ(back.exitCode, 1);
  // The error names the output path, not the input path.
  EXPECT_EQ(back.err, dir.File("back.cr2") + ": Unsupported file format: CR2\n");
}

}  // namespace
