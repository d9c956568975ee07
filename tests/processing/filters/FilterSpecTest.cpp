/*
 * Tests filter specifications: integer coefficients addressed by offsets from the centre, plus a
 * divisor and an offset. The specifications are built from presets, applied to bitmaps, rotated,
 * and saved or loaded either as binary .fir files or as text matrices. A step-edge image and a
 * random image give pixels that can be worked out by hand. ReadBytes and WriteBytes let the tests
 * inspect and truncate saved files, and ReadText parses a string through a memory stream.
 */
#include "processing/filters/FilterSpec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/Exceptions.h"
#include "image/LinearBitmap.h"
#include "processing/filters/FilterBitmap.h"
#include "processing/filters/FilterPresets.h"
#include "processing/filters/FilterSpecFile.h"
#include "streams/MemBlockStream.h"
#include "support/MorphologyFixtures.h"
#include "support/RandomImages.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

using testing::RandomImage;
using testing::SamePixels;
using testing::TempDir;

std::vector<uint8_t> ReadBytes(const std::string& fileName) {
  std::ifstream file(fileName, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& fileName, const std::vector<uint8_t>& bytes) {
  // The temporary stream closes at the end of the statement, so the bytes are on disk before they
  // are read back.
  std::ofstream(fileName, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

TFilterSpec ReadText(const std::string& text) {
  TMemBlockStream stream(text.data(), static_cast<int32_t>(text.size()));
  return ReadFilterText(stream);
}

// Rows 0 ... 2 hold 100, rows 3 ... 5 hold 110: a horizontal step edge.
TLinearBitmap StepEdge() {
  TLinearBitmap image(5, 6, TPixelFormat::Indexed8);
  for (int32_t y = 0; y < 6; ++y) std::memset(image.Row(y), y < 3 ? 100 : 110, 5);
  return image;
}

TEST(FilterSpec, PresetsOnAStepEdge) {
  const struct {
    const char* name;
    int32_t preset;
    double parameter;
    bool autoDivisor;
    int32_t expectedByRow[6];
  } cases[] = {
      // Sobel: 127 + (4 x below - 4 x above); row -1 mirrors to row 1, row 6 to row 5.
      {"Sobel", kPresetSobel, 0, false, {127, 127, 167, 167, 127, 127}},
      // Prewitt 3: 127 + (3 x below - 3 x above) / 3.
      {"Prewitt", kPresetPrewitt, 3, false, {127, 127, 137, 137, 127, 127}},
      // Highpass 3: coefficient sum 0, so the automatic divisor is 1.
      {"Highpass", kPresetHighpass, 3, true, {127, 127, 97, 157, 127, 127}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TFilterSpec spec = FilterPreset(c.preset, c.parameter);
    if (c.autoDivisor) spec.Divisor = AutoDivisor(spec);
    TLinearBitmap image = StepEdge();
    ApplyFilterSpec(spec, image, nullptr, kFilterAllChannels);
    for (int32_t y = 0; y < 6; ++y)
      for (int32_t x = 0; x < 5; ++x) ASSERT_EQ(image.Row(y)[x], c.expectedByRow[y]) << "at " << x << "," << y;
  }
}

TEST(FilterSpec, UsesTheWindowOfTheNonZeroCoefficients) {
  // One coefficient at (3, -2): every pixel takes the mirrored pixel three right, two up.
  TFilterSpec spec;
  // A negative dy reaches upward. Nothing else is set, and divisor 2 brings the weight to 1. For
  // example, pixel (7, 0) of the 9 x 7 image reads x 10, mirrored to 7, and y -2, mirrored to 2.
  spec.At(3, -2) = 2;
  spec.Divisor = 2;
  const TLinearBitmap image = RandomImage(9, 7, TPixelFormat::Bgr24, 5);
  TLinearBitmap result;
  TLinearBitmap source(image);
  ApplyFilterSpec(spec, source, &result, kFilterAllChannels);
  for (int32_t y = 0; y < 7; ++y)
    for (int32_t x = 0; x < 9; ++x)
      for (int32_t c = 0; c < 3; ++c)
        ASSERT_EQ(result.Row(y)[3 * x + c], image.Row(MirrorCoordinate(y - 2, 7))[3 * MirrorCoordinate(x + 3, 9) + c]);
  // With a separate result, the source must come back unchanged.
  EXPECT_TRUE(SamePixels(source, image));
}

TEST(FilterSpec, RefusesUnusableDivisors) {
  TLinearBitmap image = StepEdge();
  TFilterSpec spec = EmptyFilterSpec();
  spec.Divisor = 0;
  EXPECT_THROW(ApplyFilterSpec(spec, image, nullptr, kFilterAllChannels), EZeroDivide);
  spec.Divisor = NAN;
  EXPECT_THROW(ApplyFilterSpec(spec, image, nullptr, kFilterAllChannels), EInvalidOp);
  spec.Divisor = INFINITY;
  EXPECT_THROW(ApplyFilterSpec(spec, image, nullptr, kFilterAllChannels), EInvalidOp);
  // None of the three refusals altered the image.
  EXPECT_TRUE(SamePixels(image, StepEdge()));
}

TEST(FilterSpec, AutoDivisorAndRotation) {
  EXPECT_EQ(AutoDivisor(FilterPreset(kPresetSmooth, 3)), 9);
  EXPECT_EQ(AutoDivisor(FilterPreset(kPresetHighpass, 5)), 1);  // sum 0
  EXPECT_EQ(AutoDivisor(FilterPreset(kPresetSobel, 0)), 1);
  const TFilterSpec sobel = FilterPreset(kPresetSobel, 0);
  const TFilterSpec turned = RotateFilterSpec90(sobel);
  EXPECT_EQ(turned.At(1, 0), 2);  // (0, 1) -> (1, 0)
  EXPECT_EQ(turned.At(-1, 0), -2);
  // Three more turns make four, which must restore the original coefficients exactly.
  EXPECT_EQ(RotateFilterSpec90(RotateFilterSpec90(RotateFilterSpec90(turned))).Coefficients, sobel.Coefficients);
}

TEST(FilterSpec, PresetParametersStayInsideTheGrid) {
  // A size-7 smooth reaches the corner (-3, 3). An even size 2 covers dx -1 and 0, but not 1.
  EXPECT_EQ(FilterPreset(kPresetSmooth, 7).At(-3, 3), 1);
  EXPECT_EQ(FilterPreset(kPresetSmooth, 2).At(-1, 0), 1);
  EXPECT_EQ(FilterPreset(kPresetSmooth, 2).At(1, 0), 0);
  EXPECT_EQ(FilterPreset(kPresetPrewitt, 7).At(3, -3), -3);
  EXPECT_EQ(FilterPreset(kPresetPrewitt, 7).Divisor, 42);
  EXPECT_EQ(FilterPreset(kPresetHighBoost, 2).At(0, 0), 1700);
  EXPECT_EQ(FilterPreset(kPresetGaussSmooth, 0).At(0, 0), 20);
  EXPECT_EQ(FilterPreset(kPresetGaussSmooth, 0).At(3, 3), 0);  // 20 e^-4.5 = 0.22
  EXPECT_EQ(FilterPreset(kPresetGaussHighpass, 0).At(0, 3), 4437);
  // Sizes outside each preset's accepted range and a NaN parameter throw ERangeError; preset
  // number 10 throws the base Exception.
  for (const auto& [preset, parameter] : {std::pair{kPresetSmooth, 8.0},
                                          {kPresetSmooth, 1.0},
                                          {kPresetHighpass, 9.0},
                                          {kPresetPrewitt, 2.0},
                                          {kPresetHighBoost, 11.0},
                                          {kPresetSmooth, NAN}})
    EXPECT_THROW(FilterPreset(preset, parameter), ERangeError) << preset << " " << parameter;
  EXPECT_THROW(FilterPreset(10, 0), Exception);
}

TEST(FilterFile, BinaryRoundTripAndOlderFiles) {
  TempDir dir;
  TFilterSpec spec = FilterPreset(kPresetSharpen, 0);
  spec.Divisor = 2.5;
  spec.Offset = -7;
  SaveFilterSpec(dir.File("sharp.fir"), spec);
  const std::vector<uint8_t> bytes = ReadBytes(dir.File("sharp.fir"));
  // The 212 bytes hold 4-byte coefficients, with coefficient 24, the centre of a 7 x 7 grid, at
  // byte 96. The divisor rounded to an integer sits at byte 196, and the exact divisor as a double
  // at bytes 204 ... 211.
  ASSERT_EQ(bytes.size(), 212u);
  EXPECT_EQ(bytes[196], 2);  // 2.5 rounds half to even
  double stored;
  std::memcpy(&stored, bytes.data() + 204, 8);
  EXPECT_EQ(stored, 2.5);
  EXPECT_EQ(bytes[4 * 24], 16);  // centre

  const TFilterSpec back = LoadFilterSpec(dir.File("sharp.fir"));
  EXPECT_EQ(back.Coefficients, spec.Coefficients);
  EXPECT_EQ(back.Divisor, 2.5);
  EXPECT_EQ(back.Offset, -7);

  // A file without the trailing double still loads, with the integer divisor 2. The upper-case
  // extension is read as binary too.
  WriteBytes(dir.File("old.FIR"), std::vector<uint8_t>(bytes.begin(), bytes.begin() + 208));
  EXPECT_EQ(LoadFilterSpec(dir.File("old.FIR")).Divisor, 2);

  WriteBytes(dir.File("short.fir"), std::vector<uint8_t>(bytes.begin(), bytes.begin() + 100));
  try {
    LoadFilterSpec(dir.File("short.fir"));
    ADD_FAILURE() << "a 100-byte file loaded";
  } catch (const EInOutError& error) {
    EXPECT_STREQ(error.what(), "Read less than expected");
  }
}

TEST(FilterFile, TextMatrices) {
  // Text values are multiplied by 10000 and the divisor is set to 10000: 2 gives 20000, -0.25
  // gives -2500 and 0.00004 gives 0.4.
  const TFilterSpec spec = ReadText("0 -0.25 0\n-0.25 2 -0.25\n0 -0.25 0.00004\n");
  EXPECT_EQ(spec.Divisor, 10000);
  EXPECT_EQ(spec.Offset, 0);
  EXPECT_EQ(spec.At(0, 0), 20000);
  EXPECT_EQ(spec.At(-1, 0), -2500);
  EXPECT_EQ(spec.At(1, 1), 0);  // 0.4 rounds to 0
  EXPECT_EQ(spec.At(2, 0), 0);

  const TFilterSpec even = ReadText("1 2\n3 4\n");  // width 2: column 0 at dx = -1
  // The even 2 x 2 matrix spans -1 ... 0 on both axes: "1" lands at (-1, -1) and "4" at (0, 0).
  EXPECT_EQ(even.At(-1, -1), 10000);
  EXPECT_EQ(even.At(0, 0), 40000);

  try {
    ReadText("1 1 1 1 1 1 1 1\n");
    ADD_FAILURE() << "an 8 x 1 matrix loaded";
  } catch (const Exception& error) {
    EXPECT_STREQ(error.what(), "Filter matrix too big");
  }
  // Values too large to scale, such as 1e300 and infinity, throw EInvalidOp.
  EXPECT_THROW(ReadText("1e300 0\n"), EInvalidOp);
  EXPECT_THROW(ReadText("inf 0\n"), EInvalidOp);
}

TEST(FilterFile, TextRoundTripDividesByTheDivisor) {
  TempDir dir;
  TFilterSpec spec = FilterPreset(kPresetSharpen, 0);  // divisor 8
  SaveFilterSpec(dir.File("sharp.txt"), spec);
  const std::vector<uint8_t> bytes = ReadBytes(dir.File("sharp.txt"));
  const std::string text(bytes.begin(), bytes.end());
  // Saving as text divides by the divisor 8, so the centre 16 is written as 2 and a -1 neighbour
  // as -0.125. Loading scales these by 10000, to 20000 and -1250.
  EXPECT_NE(text.find(" 2.0000000000000 -0.1250000000000 "), std::string::npos) << text;
  const TFilterSpec back = LoadFilterSpec(dir.File("sharp.txt"));
  EXPECT_EQ(back.At(0, 0), 20000);
  EXPECT_EQ(back.At(1, 1), -1250);
  spec.Divisor = 0;
  // A zero divisor cannot be divided out, so saving as text refuses it.
  EXPECT_THROW(SaveFilterSpec(dir.File("zero.txt"), spec), EZeroDivide);
}

}  // namespace
}  // namespace pixtrel
