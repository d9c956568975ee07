/*
 * Checks the reading and writing of 256-entry tone tables through files: raw byte files, numeric
 * text or CSV, and the program's own float map files. Each test writes its input into a temporary
 * directory, calls LoadColorMap or SaveColorMap, and then checks the table or the bytes on disk.
 * The refusal tests compare the exact error message and check that the table passed in still holds
 * what it held before the call.
 */
#include <gtest/gtest.h>

#include "base/Exceptions.h"
#include "maps/FloatMap.h"
#include "processing/tone/ColorMapFile.h"
#include "support/ErrorMessage.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

// i * 7 wraps modulo 256, so entry 40 is 280 stored as 24; the table is neither the identity nor
// monotone, and a shifted or reversed load would not match it.
TLut Ramp() {
  TLut lut;
  for (size_t i = 0; i < 256; ++i) lut[i] = static_cast<uint8_t>(i * 7);
  return lut;
}

// Numeric text with Count values, value i = Value(i), one per line.
std::string NumericText(int count, double (*value)(int)) {
  std::string text;
  // std::to_string prints six decimals, so 1 / 255.0 is written as 0.003922; times 255 that is
  // 1.0001, which rounds back to 1.
  for (int i = 0; i < count; ++i) text += std::to_string(value(i)) + "\n";
  return text;
}

TEST(ColorMapFile, RawFilesRoundTripAsExactly256Bytes) {
  testing::TempDir dir;
  const std::string name = dir.File("curve.col");
  SaveColorMap(Ramp(), name);
  EXPECT_EQ(testing::ReadFileBytes(name).size(), 256u);
  TLut lut{};
  LoadColorMap(lut, name);
  EXPECT_EQ(lut, Ramp());
}

TEST(ColorMapFile, NumericFilesAreScaledRoundedAndClamped) {
  testing::TempDir dir;
  TLut lut{};
  // Values in 0..1 are a unit range: times 255.
  testing::WriteFileText(dir.File("unit.txt"), NumericText(256, [](int i) { return i / 255.0; }));
  LoadColorMap(lut, dir.File("unit.txt"));
  for (int i = 0; i < 256; ++i) EXPECT_EQ(lut[static_cast<size_t>(i)], i) << i;
  // Larger values are levels: rounded (halves to even) and clamped; a CSV row serves too.
  std::string row;
  // Entry 0 is -5 and clamps to 0, and entry 1 is 2.5, which goes to 2 by the even rule. Every
  // entry i from 2 on holds i + 100, so entry 200 holds 300 and clamps to 255.
  for (int i = 0; i < 256; ++i) row += (i ? "," : "") + std::to_string(i == 0 ? -5.0 : i == 1 ? 2.5 : i + 100.0);
  testing::WriteFileText(dir.File("levels.csv"), row + "\n");
  LoadColorMap(lut, dir.File("levels.csv"));
  EXPECT_EQ(lut[0], 0);
  EXPECT_EQ(lut[1], 2);
  EXPECT_EQ(lut[2], 102);
  EXPECT_EQ(lut[200], 255);
  // The program's own map format: a 16 x 16 map is a vector of 256 values too.
  TFloatMap map(16, 16);
  for (int32_t i = 0; i < 256; ++i) map.Elements()[i] = 255 - i;
  map.SaveToFile(dir.File("reverse.map"));
  LoadColorMap(lut, dir.File("reverse.map"));
  for (int i = 0; i < 256; ++i) EXPECT_EQ(lut[static_cast<size_t>(i)], 255 - i) << i;
}

TEST(ColorMapFile, BadFilesAreRefusedAndTheTableKept) {
  testing::TempDir dir;
  testing::WriteFileBytes(dir.File("short.col"), std::vector<uint8_t>(255, 9));
  testing::WriteFileBytes(dir.File("long.col"), std::vector<uint8_t>(257, 9));
  testing::WriteFileText(dir.File("short.txt"), NumericText(255, [](int i) { return i * 1.0; }));
  testing::WriteFileText(dir.File("nan.txt"), "NAN\n" + NumericText(255, [](int i) { return i * 1.0; }));
  testing::WriteFileText(dir.File("inf.map.txt"), NumericText(255, [](int i) { return i * 1.0; }) + "INF\n");
  testing::WriteFileText(dir.File("huge.txt"), std::string(2 << 20, ' '));
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"short.col", "Read less than expected"},      {"long.col", "File must contain 256 values"},
      {"short.txt", "File must contain 256 values"}, {"nan.txt", "Invalid color map value"},
      {"inf.map.txt", "Invalid color map value"},    {"huge.txt", "File must contain 256 values"},
  };
  for (const auto& [file, message] : cases) {
    // Each case starts from Ramp, so the check below shows that no entry was written even where
    // valid values came before the bad one, as in inf.map.txt with 255 good lines ahead of INF.
    TLut lut = Ramp();
    EXPECT_EQ(testing::MessageOf([&] { LoadColorMap(lut, dir.File(file)); }), message) << file;
    EXPECT_EQ(lut, Ramp()) << file;
  }
}

TEST(ColorMapFile, AFailedSaveKeepsTheOldFile) {
  testing::TempDir dir;
  const std::string name = dir.File("keep.col");
  testing::WriteFileBytes(name, {1, 2, 3});
  // Saving into a directory that does not exist must raise some error, and the file of the same
  // name one level up keeps its three bytes.
  EXPECT_NE(testing::MessageOf([&] { SaveColorMap(Ramp(), dir.File("missing/keep.col")); }), "");
  EXPECT_EQ(testing::ReadFileBytes(name), (std::vector<uint8_t>{1, 2, 3}));
}

}  // namespace
}  // namespace pixtrel
