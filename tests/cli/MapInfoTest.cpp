// pixtrel-cli info on map and matrix files: size, real or complex, and the value range.
#include <gtest/gtest.h>

#include "maps/ComplexMap.h"
#include "support/Files.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

// The binary is started directly from the build's output folder and read through
// RunToolWithStatus, which reports its exit code together with its output.
const std::string kCli = std::string(PIXTREL_BIN_DIR) + "/pixtrel-cli";

TEST(CliMapInfo, DescribesRealAndComplexMapsAndRefusesBrokenOnes) {
  testing::TempDir dir;
  // The first row is separated by semicolons and the second by spaces, and both hold three values,
  // so the map is 3 wide and 2 high; its values run from -6 to 5.
  testing::WriteFileText(dir.File("m.csv"), "1;2.5;3\n4 5 -6\n");
  testing::TToolResult run = testing::RunToolWithStatus({kCli, "info", dir.File("m.csv")});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, "3x2 map, real, -6\u20265\n");

  TComplexMap complex(2, 1);
  complex.Elements()[0] = {3, 4};  // amplitude 5
  complex.Elements()[1] = {0, -0.5};
  complex.SaveToFile(dir.File("c.map"));
  run = testing::RunToolWithStatus({kCli, "info", dir.File("c.map")});
  EXPECT_EQ(run.exitCode, 0);
  // For a complex map the range is taken over amplitudes: |(0, -0.5)| = 0.5 and |(3, 4)| = 5.
  EXPECT_EQ(run.output, "2x1 map, complex, 0.5\u20265\n");

  testing::WriteFileText(dir.File("bad.txt"), "1 2\n3\n");
  run = testing::RunToolWithStatus({kCli, "info", dir.File("bad.txt")}, true);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find("The number of elements in line 2"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace pixtrel
