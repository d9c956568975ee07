/*
 * Tests reading and writing lens parameter files: five required numbers, then an optional line
 * count with six coordinates per line, read as three x, y points. A bad required part throws
 * "Invalid lens parameter file"; a bad optional part only ends the list of lines. Saving writes
 * parameters alone, and oversized files are refused.
 */
#include "processing/lens/LensParameterFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/ErrorMessage.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

using testing::MessageOf;

TEST(LensParameterFile, ReadsTheParametersAndWhatItCanOfTheLines) {
  const TLensFile full =
      ParseLensFile("0.5\r\n 0.45\n0.02\n0.01\n-3e-2\n2\n1\n2\n3\n4\n5\n6\n10\n20\n30\n40\n50\n60\n");
  EXPECT_EQ(full.parameters.centerY, 0.45);
  EXPECT_EQ(full.parameters.blue, -0.03);
  ASSERT_EQ(full.lines.size(), 2u);
  EXPECT_EQ(full.lines[1].count, 3);
  EXPECT_EQ(full.lines[1].points[2].y, 60);
  // The optional part stops at its first bad or missing number; complete lines stay.
  struct TCase {
    const char* tail;
    size_t lines;
  } tails[] = {{"", 0},
               {"x\n1\n", 0},
               {"-1\n", 0},
               {"2\n1\n2\n3\n4\n5\n6\n7\n", 1},
               {"1\n1\n2\n3\nnan\n5\n6\n", 0},
               {"1e9\n1\n2\n3\n4\n5\n6\n", 0}};
  // A non-number or negative count keeps no lines, seven numbers after count 2 keep one complete
  // line, and a NaN or a count of 1e9 keeps none.
  for (const TCase& c : tails)
    EXPECT_EQ(ParseLensFile(std::string("0.5\n0.5\n0\n0\n0\n") + c.tail).lines.size(), c.lines) << c.tail;
  for (const char* bad : {"", "0.5\n0.5\n0\n0\n", "0.5\n0.5\nred\n0\n0\n", "0.5\n0.5\ninf\n0\n0\n"})
    EXPECT_EQ(MessageOf([&] { ParseLensFile(bad); }), "Invalid lens parameter file") << bad;
}

TEST(LensParameterFile, SavedParametersLoadBack) {
  testing::TempDir dir;
  const std::string path = dir.File("lens.txt");
  // Many significant digits and a small exponent must load back exactly.
  const TLensParameters parameters{.centerX = 0.51, .centerY = 0.3, .red = -0.123456789, .green = 0.1, .blue = 1e-5};
  SaveLensParameters(path, parameters);
  const TLensFile loaded = LoadLensFile(path);
  EXPECT_EQ(loaded.parameters.centerX, 0.51);
  EXPECT_EQ(loaded.parameters.red, -0.123456789);
  EXPECT_EQ(loaded.parameters.blue, 1e-5);
  EXPECT_TRUE(loaded.lines.empty());

  // One byte over kMaxLensFileSize fails even though every byte is a digit.
  std::ofstream(path) << std::string(kMaxLensFileSize + 1, '1');
  EXPECT_EQ(MessageOf([&] { LoadLensFile(path); }), "Invalid lens parameter file");
}

}  // namespace
}  // namespace pixtrel
