// Holds the results of the pixel operations that get faster code paths to the bytes they gave
// before: every operation runs with fixed parameters on reproducible images of several shapes
// and formats, at one thread and at three, and the digest of each result must equal the line of
// the stored table (tests/data/processing/operation_digests.txt, made by the code before the
// faster paths). Both thread counts must give the same digest.
//
// PIXTREL_RECORD_DIGESTS=FILE appends the lines to FILE instead of comparing; the 4000 x 3000
// table (operation_digests_large.txt) is checked by the disabled tests, run by hand with
// --gtest_also_run_disabled_tests --gtest_filter='*LargeImages*'.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/GrayConversion.h"
#include "image/LinearBitmap.h"
#include "image/QuarterTurns.h"
#include "maps/filters/MapLines.h"
#include "processing/filters/FilterBitmap.h"
#include "processing/filters/InvertBitmap.h"
#include "processing/filters/KernelExpressionFilter.h"
#include "processing/filters/MedianFilter.h"
#include "processing/filters/adaptive/SharpenImage.h"
#include "processing/geometry/BitmapRotate.h"
#include "processing/morphology/GrayMorphology.h"
#include "processing/morphology/StructuringElement.h"
#include "processing/resize/BilinearResize.h"
#include "processing/resize/FilterResample.h"
#include "processing/resize/FilteredResize.h"
#include "processing/tone/ApplyMap.h"
#include "support/DigestTable.h"

namespace pixtrel {
namespace {

// The kinds of input: 8-bit with the grey ramp, 8-bit with a colour palette, and the others.
enum class TInput { Gray8, Palette8, Gray16, Bgr24, Bgrx32 };

// The returned name is the second field of every table key (see Key), so changing one makes all
// stored lines for that input unfindable.
const char* InputName(TInput input) {
  switch (input) {
    case TInput::Gray8: return "gray8";
    case TInput::Palette8: return "palette8";
    case TInput::Gray16: return "gray16";
    case TInput::Bgr24: return "bgr24";
    case TInput::Bgrx32: return "bgrx32";
  }
  return "?";
}

struct TSize {
  int32_t width;
  int32_t height;
};

// Each size is part of the key: a single pixel, an odd 7 x 3, one row, one column and a 640 x 480
// frame, so edge handling at every border is exercised. Adding a size needs new recorded lines.
const std::vector<TSize> kSuiteSizes = {{1, 1}, {7, 3}, {1000, 1}, {1, 1000}, {640, 480}};
const std::vector<TSize> kLargeSizes = {{4000, 3000}};

// Noise with some smooth structure (so that rounding ties, flat runs and edges all occur).
TLinearBitmap MakeInput(TInput input, TSize size) {
  // Gray8 and Palette8 both become Indexed8 and differ only in the palette filled below.
  const TPixelFormat format = input == TInput::Gray16   ? TPixelFormat::Gray16
                              : input == TInput::Bgr24  ? TPixelFormat::Bgr24
                              : input == TInput::Bgrx32 ? TPixelFormat::Bgrx32
                                                        : TPixelFormat::Indexed8;
  TLinearBitmap image(size.width, size.height, format);
  // The seed depends on width, height and input, so each pair gets its own reproducible image; for
  // example bgr24 at 7 x 3 gives 7 * 7919 + 3 * 31 + 3 = 55529. Changing this formula changes
  // every digest.
  std::mt19937 random(static_cast<uint32_t>(size.width * 7919 + size.height * 31 + static_cast<int>(input)));
  // Only the pixel bytes of a row are written; any padding at the end of a row is not touched
  // here.
  const int32_t rowBytes = size.width * image.PixelSize();
  for (int32_t y = 0; y < size.height; ++y) {
    uint8_t* row = image.Row(y);
    for (int32_t b = 0; b < rowBytes; ++b) {
      const uint32_t r = random();
      // When bits 8 and 9 of the draw are both zero (about one byte in four) the byte comes from a
      // smooth pattern instead, wrapping through the cast; for b = 26, y = 10 it is (2 + 2) * 37 =
      // 148.
      row[b] = (r & 0x300) == 0 ? static_cast<uint8_t>((b / 13 + y / 5) * 37) : static_cast<uint8_t>(r);
    }
  }
  // The palette is drawn from the same generator after the pixels, so Palette8 colours also follow
  // the seed; Gray8 gets the identity ramp.
  if (format == TPixelFormat::Indexed8) {
    TPaletteEntry* palette = image.Palette();
    for (int32_t i = 0; i < 256; ++i) {
      const auto v = static_cast<uint8_t>(i);
      palette[i] = input == TInput::Gray8
                       ? TPaletteEntry{v, v, v}
                       : TPaletteEntry{static_cast<uint8_t>(random()), static_cast<uint8_t>(random()),
                                       static_cast<uint8_t>(random())};
    }
  }
  return image;
}

using TOperation = std::function<TLinearBitmap(TLinearBitmap&)>;

// The name is the first field of each key and the test name; inputs lists the only kinds the
// operation is run on.
struct TOperationCase {
  std::string name;
  std::vector<TInput> inputs;
  TOperation run;
};

// In-place operations, returned as the changed input.
TOperation InPlace(std::function<void(TLinearBitmap&)> operation) {
  // The lambda's return type is deduced by value, so it returns a copy of the changed input.
  return [operation](TLinearBitmap& image) {
    operation(image);
    return image;
  };
}

TOperation IntoDest(std::function<void(TLinearBitmap&, TLinearBitmap&)> operation) {
  return [operation](TLinearBitmap& image) {
    // The destination starts default-constructed, so the wrapped operation must size and format
    // it.
    TLinearBitmap dest;
    operation(image, dest);
    return dest;
  };
}

// Rounds to the nearest length and never gives less than 1: 7 * 0.3 + 0.5 = 2.6 gives 2, while 1 *
// 0.3 + 0.5 = 0.8 gives 0 and is raised to 1.
int32_t Scaled(int32_t length, double factor) { return std::max(1, static_cast<int32_t>(length * factor + 0.5)); }

TOperation Bilinear(double factor, double gamma) {
  return [factor, gamma](TLinearBitmap& image) {
    // BilinearResize takes its target size from a destination built here, while FilteredResize
    // below is handed the width and height.
    TLinearBitmap dest(Scaled(image.Width(), factor), Scaled(image.Height(), factor), image.PixelFormat());
    BilinearResize(image, dest, gamma);
    return dest;
  };
}

TOperation Lanczos3(double factor, double gamma) {
  return [factor, gamma](TLinearBitmap& image) {
    TLinearBitmap dest;
    FilteredResize(image, Scaled(image.Width(), factor), Scaled(image.Height(), factor), gamma, dest,
                   Lanczos3Resampler());
    return dest;
  };
}

// Coefficients are drawn uniformly from low to high inclusive with a fixed seed, and the origin is
// the middle cell; a 4 x 3 kernel gets origin (2, 1).
TIntegerKernel KernelOfSize(int32_t width, int32_t height, uint32_t seed, int32_t low, int32_t high) {
  std::mt19937 random(seed);
  TIntegerKernel kernel{{}, width, height, width / 2, height / 2};
  for (int32_t i = 0; i < width * height; ++i)
    kernel.Coefficients.push_back(low + static_cast<int32_t>(random() % static_cast<uint32_t>(high - low + 1)));
  return kernel;
}

TOperation Correlation(TIntegerKernel kernel, int32_t channel, int32_t offset, double scale) {
  return IntoDest(
      [=](TLinearBitmap& image, TLinearBitmap& dest) { FilterBitmap(image, kernel, &dest, channel, offset, scale); });
}

TLut RandomLut(uint32_t seed) {
  std::mt19937 random(seed);
  // The braces zero the table before every entry is overwritten from the seeded generator.
  TLut lut{};
  for (uint8_t& entry : lut) entry = static_cast<uint8_t>(random());
  return lut;
}

TOperation Sharpen(bool separate, double strength, double edge) {
  return IntoDest(
      [=](TLinearBitmap& image, TLinearBitmap& dest) { TSharpenImage(image, separate).Apply(strength, edge, dest); });
}

std::vector<TOperationCase> Operations() {
  using enum TInput;
  const std::vector<TInput> bytes = {Gray8, Bgr24};
  const std::vector<TInput> channels = {Gray8, Bgr24, Bgrx32};
  const std::vector<TInput> all = {Gray8, Palette8, Gray16, Bgr24, Bgrx32};
  // The coefficients sum to 16 - 8 = 8, so with the scale 1/8 a flat area keeps its value.
  const TIntegerKernel sharpen3{{-1, -1, -1, -1, 16, -1, -1, -1, -1}, 3, 3, 1, 1};
  TIntegerKernel huge3 = sharpen3;
  huge3.Coefficients[4] = 1 << 24;  // sums beyond 32 bits
  // The origin moves from the (2, 1) KernelOfSize gives to the corner cell (0, 2).
  TIntegerKernel offCentre = KernelOfSize(4, 3, 5, -3, 9);
  offCentre.OriginX = 0;
  offCentre.OriginY = 2;
  // A 4 x 2 element of 255 with zeros at two opposite corners, so it is neither square nor
  // symmetric.
  TLinearBitmap oddElement(4, 2, TPixelFormat::Indexed8);
  oddElement.Fill(255);
  oddElement.Row(0)[3] = 0;
  oddElement.Row(1)[0] = 0;
  // Every entry's name must stay unique, since it forms both the key and the test name.
  return {
      {"gauss-blur-2.8-both", bytes, IntoDest([](auto& i, auto& d) { GaussBlur(i, kBothDirections, &d, 2.8); })},
      {"gauss-blur-14.1-both", bytes, IntoDest([](auto& i, auto& d) { GaussBlur(i, kBothDirections, &d, 14.1); })},
      {"gauss-blur-0.8-both", bytes, IntoDest([](auto& i, auto& d) { GaussBlur(i, kBothDirections, &d, 0.8); })},
      {"gauss-blur-2.8-rows", bytes, IntoDest([](auto& i, auto& d) { GaussBlur(i, kRowsOnly, &d, 2.8); })},
      {"gauss-blur-2.8-columns", bytes, IntoDest([](auto& i, auto& d) { GaussBlur(i, kColumnsOnly, &d, 2.8); })},
      {"circular-blur-5-both", bytes, IntoDest([](auto& i, auto& d) { CircularBlur(i, kBothDirections, &d, 5); })},
      {"circular-blur-3.5-rows", bytes, IntoDest([](auto& i, auto& d) { CircularBlur(i, kRowsOnly, &d, 3.5); })},
      {"correlation-3x3-sharpen", bytes, Correlation(sharpen3, kFilterAllChannels, 0, 1.0 / 8)},
      {"correlation-3x3-green-offset", {Bgr24}, Correlation(sharpen3, kFilterGreen, 127, 1.0 / 16)},
      {"correlation-3x3-64bit", bytes, Correlation(huge3, kFilterAllChannels, 0, 1.0 / (1 << 24))},
      {"correlation-5x5", bytes, Correlation(KernelOfSize(5, 5, 1, -40, 300), kFilterAllChannels, 3, 1.0 / 2900)},
      {"correlation-7x7", bytes, Correlation(KernelOfSize(7, 7, 2, -20, 100), kFilterAllChannels, 0, 1.0 / 1024)},
      {"correlation-4x3-off-centre", bytes, Correlation(offCentre, kFilterAllChannels, -5, 0.05)},
      {"sharpen-10-1", bytes, Sharpen(false, 10, 1)},
      {"sharpen-10-1-separate", {Bgr24}, Sharpen(true, 10, 1)},
      {"sharpen-40-6", bytes, Sharpen(false, 40, 6)},
      {"median-3", channels, IntoDest([](auto& i, auto& d) { MedianFilter(i, 3, &d); })},
      {"median-4", bytes, IntoDest([](auto& i, auto& d) { MedianFilter(i, 4, &d); })},
      {"median-5", channels, IntoDest([](auto& i, auto& d) { MedianFilter(i, 5, &d); })},
      {"median-7", bytes, IntoDest([](auto& i, auto& d) { MedianFilter(i, 7, &d); })},
      {"erode-cross", bytes, IntoDest([](auto& i, auto& d) { Erode(i, CrossElement(255), 1, &d, 1); })},
      {"dilate-cross", bytes, IntoDest([](auto& i, auto& d) { Dilate(i, CrossElement(255), 1, &d, 1); })},
      {"erode-square", bytes, IntoDest([](auto& i, auto& d) { Erode(i, SquareElement(255), 1, &d, 1); })},
      {"dilate-square", bytes, IntoDest([](auto& i, auto& d) { Dilate(i, SquareElement(255), 1, &d, 1); })},
      {"erode-4x2", bytes, IntoDest([=](auto& i, auto& d) { Erode(i, oddElement, 0, &d, 1); })},
      {"dilate-4x2", bytes, IntoDest([=](auto& i, auto& d) { Dilate(i, oddElement, 3, &d, 0); })},
      {"gray-image-1", {Bgr24}, IntoDest([](auto& i, auto& d) { GrayImage(i, d, 1); })},
      {"gray-image-2.2", {Bgr24}, IntoDest([](auto& i, auto& d) { GrayImage(i, d, 2.2); })},
      {"convert-to-gray-1", {Palette8, Bgr24, Bgrx32}, InPlace([](auto& i) { ConvertToGray(i, 1); })},
      {"convert-to-gray-2.2", {Palette8, Bgr24, Bgrx32}, InPlace([](auto& i) { ConvertToGray(i, 2.2); })},
      {"invert-1", channels, InPlace([](auto& i) { InvertBitmap(i, 1); })},
      {"invert-2.2", channels, InPlace([](auto& i) { InvertBitmap(i, 2.2); })},
      {"lut-all", channels, InPlace([](auto& i) { ApplyMapToBitmap(RandomLut(1), i, kChannelAllBytes); })},
      {"lut-red", {Bgr24, Bgrx32}, InPlace([](auto& i) { ApplyMapToBitmap(RandomLut(2), i, kChannelRed); })},
      {"lut-from-all", channels, InPlace([](auto& i) {
         // The copy keeps the original bytes as the map's source; filling the target with 7 first
         // makes any byte ApplyMapFrom leaves unwritten show in the digest.
         const TLinearBitmap source(i);
         i.Fill(7);
         ApplyMapFrom(RandomLut(3), source, i, kChannelAllBytes);
       })},
      {"flip", all, InPlace(FlipBitmap)},
      {"mirror", all, InPlace(MirrorBitmap)},
      {"rotate-180", all, InPlace(Rotate180)},
      {"rotate-left-90", all, InPlace(RotateLeft90)},
      {"rotate-right-90", all, InPlace(RotateRight90)},
      {"to-bgr24", {Palette8, Gray16, Bgrx32}, InPlace([](auto& i) { i.ConvertTo(TPixelFormat::Bgr24); })},
      {"to-bgrx32", {Palette8, Gray16, Bgr24}, InPlace([](auto& i) { i.ConvertTo(TPixelFormat::Bgrx32); })},
      {"to-indexed8", {Gray16, Bgr24, Bgrx32}, InPlace([](auto& i) { i.ConvertTo(TPixelFormat::Indexed8); })},
      {"bilinear-1.37", {Gray8, Gray16, Bgr24}, Bilinear(1.37, 1)},
      {"bilinear-1.37-gamma", bytes, Bilinear(1.37, 2.2)},
      {"bilinear-0.7", {Gray8, Gray16, Bgr24}, Bilinear(0.7, 1)},
      {"lanczos3-0.5", bytes, Lanczos3(0.5, 1)},
      {"lanczos3-0.5-gamma", bytes, Lanczos3(0.5, 2.2)},
      {"lanczos3-0.3", bytes, Lanczos3(0.3, 1)},
      {"lanczos3-1.37", bytes, Lanczos3(1.37, 1)},
      {"rotate-30", {Gray8, Palette8, Bgr24}, InPlace([](auto& i) {
         // The angle is pi / 6 radians, the 30 degrees of the name.
         RotateBitmap(i, 0x336699, 1, 0.5235987755982988);
       })},
      {"rotate-30-gamma", bytes, InPlace([](auto& i) { RotateBitmap(i, 0x336699, 2.2, 0.5235987755982988); })},
  };
}

// Gives keys such as "flip gray8 7x3".
std::string Key(const std::string& operation, TInput input, TSize size) {
  return operation + " " + InputName(input) + " " + std::to_string(size.width) + "x" + std::to_string(size.height);
}

// The digest of one run, or the error it raised.
std::string RunOnce(const TOperationCase& operation, TInput input, TSize size, int32_t processors) {
  // The override object lives until the function returns, so both the operation and the digest run
  // under the requested count.
  ProcessorCountOverride override(processors);
  // A fresh input is made for each run because in-place operations change it; both thread counts
  // start from identical bytes.
  TLinearBitmap image = MakeInput(input, size);
  try {
    return testing::ImageDigest(operation.run(image));
  } catch (const Exception& error) {
    // An error becomes the digest string, so an operation that throws for some input is still
    // compared: the text must match the table and both thread counts.
    return std::string("error:") + error.what();
  }
}

// Checks (or, with PIXTREL_RECORD_DIGESTS, appends to the record) the lines of one operation.
void CheckOperation(const TOperationCase& operation, const std::vector<TSize>& sizes, const std::string& tableName) {
  const std::string path = std::string(PIXTREL_TEST_DATA) + "/processing/" + tableName;
  const char* record = testing::DigestRecordFile();
  // When recording, no table is read and the empty map is never checked.
  const std::map<std::string, std::string> table =
      record ? std::map<std::string, std::string>{} : testing::ReadDigestTable(path, " ");
  if (!record) {
    // ASSERT_FALSE leaves CheckOperation on failure, so a missing table fails once rather than
    // once per key.
    ASSERT_FALSE(table.empty()) << "no digest table at " << path;
  }
  std::ostringstream recorded;
  for (const TInput input : operation.inputs) {
    for (const TSize size : sizes) {
      const std::string key = Key(operation.name, input, size);
      const std::string single = RunOnce(operation, input, size, 1);
      const std::string split = RunOnce(operation, input, size, 3);
      // The thread comparison also runs while recording, so a recording still fails when the split
      // run differs.
      EXPECT_EQ(single, split) << key << ": one thread and three threads differ";
      if (record) {
        // Recorded lines hold the key, a space and the one-thread digest.
        recorded << key << " " << single << "\n";
        continue;
      }
      const auto stored = table.find(key);
      if (stored == table.end()) {
        ADD_FAILURE() << key << ": not in the table";
        continue;
      }
      EXPECT_EQ(single, stored->second) << key;
    }
  }
  // The temporary stream appends this operation's lines in one write and closes at the end of the
  // statement.
  if (record) std::ofstream(record, std::ios::app) << recorded.str();
}

// Test names and failure messages show the operation by its name.
void PrintTo(const TOperationCase& operation, std::ostream* stream) { *stream << operation.name; }

class OperationDigests : public ::testing::TestWithParam<TOperationCase> {};

// Every operation of Operations() becomes one instance of this test, named by CaseName.
TEST_P(OperationDigests, GiveTheStoredBytesAtOneAndThreeThreads) {
  CheckOperation(GetParam(), kSuiteSizes, "operation_digests.txt");
}

// 4000 x 3000: run by hand (see the top of the file).
TEST_P(OperationDigests, DISABLED_LargeImages) {
  CheckOperation(GetParam(), kLargeSizes, "operation_digests_large.txt");
}

// Test names allow only letters, digits and underscores, so "gauss-blur-2.8-both" becomes
// "gauss_blur_2_8_both".
std::string CaseName(const ::testing::TestParamInfo<TOperationCase>& info) {
  std::string name = info.param.name;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

// Operations() is called once here, when the suite is instantiated.
INSTANTIATE_TEST_SUITE_P(Operations, OperationDigests, ::testing::ValuesIn(Operations()), CaseName);

}  // namespace
}  // namespace pixtrel
