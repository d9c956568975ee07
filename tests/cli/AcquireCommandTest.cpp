// pixtrel-cli acquire against the scanner layer's test device: the pages of a document feeder
// each get a file, and a scan that breaks off writes nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "cli/RunCli.h"
#include "support/SaneTestBackend.h"
#include "support/TempDir.h"

namespace pixtrel::testing {
namespace {

TRun AcquireWithTestDevice(const TempDir& dir, std::vector<std::string> args) {
  std::ofstream(dir.File("dll.conf")) << "test\n";
  const std::string config = dir.Path().string();
  args.insert(args.begin(), "acquire");
  return RunCli(args, [config] { setenv("SANE_CONFIG_DIR", config.c_str(), 1); });
}

TEST(AcquireCommand, EveryFeederPageGetsAFileAndARefusedScanWritesNothing) {
  if (const std::string reason = testing::SaneTestBackendSkipReason(); !reason.empty()) GTEST_SKIP() << reason;
  TempDir dir;
  const TRun list = AcquireWithTestDevice(dir, {"--list"});
  EXPECT_EQ(list.exitCode, 0) << list.err;
  EXPECT_NE(list.out.find("test:0\t"), std::string::npos) << list.out;

  // The test device's feeder is empty after ten pages.
  const TRun feeder = AcquireWithTestDevice(
      dir, {"device=test:1", "source=Automatic Document Feeder", "resolution=5", dir.File("page.png")});
  EXPECT_EQ(feeder.exitCode, 0) << feeder.err;
  EXPECT_TRUE(std::filesystem::exists(dir.File("page.png")));
  for (int page = 2; page <= 10; ++page)
    EXPECT_TRUE(std::filesystem::exists(dir.File("page-" + std::to_string(page) + ".png"))) << page;
  EXPECT_FALSE(std::filesystem::exists(dir.File("page-11.png")));

  // A failed transfer is driven by the fake scanner of the acquisition tests, not here: the test
  // device answers a read error by cancelling its reader thread, which now and then stays stuck in
  // the C library's allocator and hangs the whole process.
  const TRun unknown = AcquireWithTestDevice(dir, {"speed=fast", dir.File("x.png")});
  EXPECT_EQ(unknown.exitCode, 1);
  EXPECT_NE(unknown.err.find("The scanner has no option \"speed\""), std::string::npos) << unknown.err;
  EXPECT_FALSE(std::filesystem::exists(dir.File("x.png")));
}

}  // namespace
}  // namespace pixtrel::testing
