// Enlargement by repeated edge-directed doubling (the Resize dialog's Wiener methods).
#include "processing/resize/WienerEnlarge.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

#include "base/multicore/MultiCoreProcessing.h"
#include "maps/FloatMap.h"
#include "maps/interpolation/WienerDouble.h"
#include "processing/resize/BoxDownsample.h"
#include "support/BuildKind.h"
#include "support/ErrorMessage.h"
#include "support/FixtureImages.h"
#include "support/RandomImages.h"

namespace pixtrel {
namespace {

using testing::MessageOf;
using testing::RandomImage;
using testing::SamePixels;

// The calling process's mapped address space in bytes (VmSize).
rlim_t CurrentAddressSpace() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmSize:", 0) == 0) return static_cast<rlim_t>(std::stoull(line.substr(7))) * 1024;
  return 0;
}

TLinearBitmap Enlarged(const TLinearBitmap& source, int32_t width, int32_t height, double gamma, int32_t order) {
  TLinearBitmap dest;
  WienerEnlarge(source, width, height, gamma, dest, order);
  return dest;
}

// One doubling at gamma 1 is exactly the map doubling rounded back to bytes (nothing trimmed,
// nothing resampled), and every source pixel survives at the even positions of each doubling.
TEST(WienerEnlarge, GrayDoublingKeepsTheKnownSamples) {
  const TLinearBitmap source = RandomImage(9, 7, TPixelFormat::Indexed8, 3);
  TFloatMap map(9, 7);
  for (int32_t y = 0; y < 7; ++y)
    for (int32_t x = 0; x < 9; ++x) map.ElementAt(x, y) = source.Row(y)[x];
  WienerDouble(map, 4);
  const TLinearBitmap doubled = Enlarged(source, 18, 14, 1, 4);
  ASSERT_EQ(doubled.Width(), 18);
  ASSERT_EQ(doubled.Height(), 14);
  for (int32_t y = 0; y < 14; ++y)
    for (int32_t x = 0; x < 18; ++x)
      ASSERT_EQ(int{doubled.Row(y)[x]}, static_cast<int>(std::clamp(std::nearbyint(map.ElementAt(x, y)), 0.0, 255.0)))
          << x << "," << y;

  for (double gamma : {1.0, 2.2})
    for (int32_t order : {4, 6}) {
      const TLinearBitmap quadrupled = Enlarged(source, 36, 28, gamma, order);
      ASSERT_EQ(quadrupled.Width(), 36);
      for (int32_t y = 0; y < 7; ++y)
        for (int32_t x = 0; x < 9; ++x)
          ASSERT_EQ(quadrupled.Row(4 * y)[4 * x], source.Row(y)[x]) << gamma << " M=" << order << " " << x << "," << y;
    }
}

// Any target the doubling overshoots, unevenly, in opposite directions or from a single row
// or column, comes out at exactly the asked size.
TEST(WienerEnlarge, ReachesEveryTargetSize) {
  const struct {
    int32_t width, height, newWidth, newHeight;
  } cases[] = {{5, 5, 13, 7}, {30, 20, 45, 10}, {12, 8, 12, 30}, {9, 1, 20, 3}, {1, 6, 4, 25}, {2, 2, 3, 3}};
  for (const auto& c : cases)
    for (TPixelFormat format : {TPixelFormat::Indexed8, TPixelFormat::Bgr24}) {
      const TLinearBitmap source = RandomImage(c.width, c.height, format, 11);
      const TLinearBitmap dest = Enlarged(source, c.newWidth, c.newHeight, 2.2, 6);
      EXPECT_EQ(dest.Width(), c.newWidth) << c.width << "x" << c.height;
      EXPECT_EQ(dest.Height(), c.newHeight) << c.width << "x" << c.height;
      EXPECT_EQ(dest.PixelFormat(), format);
    }
}

TEST(WienerEnlarge, ConstantImagesStayConstant) {
  TLinearBitmap gray(7, 5, TPixelFormat::Indexed8), color(7, 5, TPixelFormat::Bgr24);
  gray.Fill(123);
  color.FillColor(MakeColor(200, 30, 90));
  for (double gamma : {1.0, 2.2})
    for (int32_t order : {4, 6}) {
      TLinearBitmap expectedGray(20, 13, TPixelFormat::Indexed8);
      expectedGray.Fill(123);
      EXPECT_TRUE(SamePixels(Enlarged(gray, 20, 13, gamma, order), expectedGray)) << gamma << " M=" << order;
      // The colour goes through byte Y, Cb and Cr planes, so it may move by one level, but it
      // must be the same everywhere.
      const TLinearBitmap enlarged = Enlarged(color, 20, 13, gamma, order);
      TLinearBitmap expectedColor(20, 13, TPixelFormat::Bgr24);
      expectedColor.FillColor(enlarged.GetPixelColor(0, 0));
      EXPECT_TRUE(SamePixels(enlarged, expectedColor)) << gamma << " M=" << order;
      expectedColor.FillColor(MakeColor(200, 30, 90));
      EXPECT_TRUE(testing::SamplesWithin(enlarged, expectedColor, 1));
    }
}

// A long thin target: three whole-map doublings (72 x 40), rounded to bytes, the unpredicted
// band of 7 trimmed where the size allows (70 x 33), reduced by block means to 70 x 2. The
// enlargement streams its doublings into the reduction and must give the same bytes.
TEST(WienerEnlarge, ThinTargetEqualsTheWholeMapDoublingsReduced) {
  const TLinearBitmap source = RandomImage(9, 5, TPixelFormat::Indexed8, 4);
  TFloatMap map(9, 5);
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 9; ++x) map.ElementAt(x, y) = source.Row(y)[x];
  for (int32_t i = 0; i < 3; ++i) WienerDouble(map, 4);
  TLinearBitmap trimmed(70, 33, TPixelFormat::Indexed8);
  for (int32_t y = 0; y < 33; ++y)
    for (int32_t x = 0; x < 70; ++x)
      trimmed.Row(y)[x] = static_cast<uint8_t>(std::clamp(std::nearbyint(map.ElementAt(x, y)), 0.0, 255.0));
  TLinearBitmap expected(70, 2, TPixelFormat::Indexed8);
  BoxDownsample(trimmed, expected, 1);
  EXPECT_TRUE(SamePixels(Enlarged(source, 70, 2, 1, 4), expected));
}

// Intermediate memory follows the result's size, not the square of its width: 33 x 17 to
// 4000 x 1 doubles to 4224 x 2176 samples (70 MB of doubles if held whole) yet must succeed
// with 40 MB of address space to spare. Run in a child process under an address-space limit,
// on one thread (each thread reserves its own stack and heap arena).
TEST(WienerEnlarge, LongThinTargetFitsInLittleMemory) {
  if (testing::kAddressSanitizer || testing::kThreadSanitizer)
    GTEST_SKIP() << "the sanitizers map memory of their own for every allocation";
  const TLinearBitmap source = RandomImage(33, 17, TPixelFormat::Bgr24, 8);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ProcessorCountOverride single(1);
    const rlimit limit{CurrentAddressSpace() + (40 << 20), RLIM_INFINITY};
    setrlimit(RLIMIT_AS, &limit);
    try {
      const TLinearBitmap dest = Enlarged(source, 4000, 1, 2.2, 4);
      _exit(dest.Width() == 4000 && dest.Height() == 1 ? 0 : 2);
    } catch (...) {
      _exit(1);
    }
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the enlargement failed within the limit";
}

TEST(WienerEnlarge, SameResultOnOneAndTwoThreads) {
  const TLinearBitmap source = RandomImage(23, 17, TPixelFormat::Bgr24, 5);
  TLinearBitmap results[2];
  for (int32_t threads : {1, 2}) {
    ProcessorCountOverride count(threads);
    results[threads - 1] = Enlarged(source, 50, 40, 2.2, 4);
  }
  EXPECT_TRUE(SamePixels(results[0], results[1]));
}

TEST(WienerEnlarge, RefusesOtherFormatsAndEmptiesOnNoSize) {
  TLinearBitmap palette = RandomImage(4, 4, TPixelFormat::Indexed8, 1);
  palette.Palette()[7] = {250, 0, 0};
  TLinearBitmap deep(4, 4, TPixelFormat::Gray16);
  for (const TLinearBitmap* source : {&palette, &deep})
    EXPECT_EQ(MessageOf<ELinearBitmap>([&] { Enlarged(*source, 8, 8, 1, 4); }), "Unsupported pixel format");

  TLinearBitmap dest = RandomImage(3, 3, TPixelFormat::Bgr24, 2);
  WienerEnlarge(RandomImage(4, 4, TPixelFormat::Bgr24, 1), 0, 8, 1, dest, 4);
  EXPECT_FALSE(dest.HasImage());
}

}  // namespace
}  // namespace pixtrel
