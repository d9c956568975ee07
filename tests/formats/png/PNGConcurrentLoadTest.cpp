// Loads on two threads at once must each get their own options and findings (gamma, alpha,
// transparency, a preview's scale): nothing a load is told or finds may live in shared state, not
// even in the registry's loader objects, which every thread shares. Built into the
// ThreadSanitizer run as well.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "formats/jpeg/JPEGLoader.h"
#include "formats/png/PNGLoader.h"
#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"
#include "streams/MemStream.h"
#include "support/Files.h"

namespace pixtrel {
namespace {

struct TLoadOutcome {
  double gamma = 0;
  bool hasAlpha = false;
  std::vector<uint8_t> alphaRow;
  int32_t transparentColor = -1;
  uint32_t bitsPerPixel = 0;
  std::vector<uint8_t> firstRow;

  bool operator==(const TLoadOutcome&) const = default;
};

TLoadOutcome LoadOnce(const std::vector<uint8_t>& file) {
  TMemStream stream;
  stream.Write(file.data(), static_cast<int32_t>(file.size()));
  stream.Seek(0);
  TLinearBitmap bitmap;
  TPNGLoadFindings found = LoadPNG(stream, TPNGLoadOptions{.KeepExtras = true}, bitmap);
  TLoadOutcome outcome;
  outcome.gamma = found.Gamma;
  outcome.hasAlpha = found.AlphaBitmap != nullptr;
  if (found.AlphaBitmap) outcome.alphaRow.assign(found.AlphaBitmap->Row(0), found.AlphaBitmap->Row(0) + bitmap.Width());
  outcome.transparentColor = found.TransparentColor;
  outcome.bitsPerPixel = found.BitsPerPixel;
  outcome.firstRow.assign(bitmap.Row(0), bitmap.Row(0) + bitmap.Width() * bitmap.PixelSize());
  return outcome;
}

// Runs First and Second side by side, Rounds times each; returns how many of their results
// differed from what each gave alone.
template <class TFirst, class TSecond>
std::pair<int, int> MismatchesSideBySide(int rounds, TFirst first, TSecond second) {
  const auto firstAlone = first(), secondAlone = second();
  std::pair<int, int> mismatches{0, 0};
  std::thread firstThread([&] {
    for (int i = 0; i < rounds; ++i) mismatches.first += !(first() == firstAlone);
  });
  std::thread secondThread([&] {
    for (int i = 0; i < rounds; ++i) mismatches.second += !(second() == secondAlone);
  });
  firstThread.join();
  secondThread.join();
  return mismatches;
}

TEST(PNGConcurrentLoads, TwoThreadsEachGetTheirOwnGammaAndAlpha) {
  const std::string data = std::string(PIXTREL_TEST_DATA) + "/png/";
  const std::vector<uint8_t> withGamma = testing::ReadFileBytes(data + "pypng_ct2_d8_trns_gamma.png");
  const std::vector<uint8_t> withAlpha = testing::ReadFileBytes(data + "pypng_ct6_d8.png");
  ASSERT_FALSE(withGamma.empty());
  ASSERT_FALSE(withAlpha.empty());

  const TLoadOutcome gammaAlone = LoadOnce(withGamma);
  const TLoadOutcome alphaAlone = LoadOnce(withAlpha);
  ASSERT_NEAR(gammaAlone.gamma, 0.45455, 1e-9);
  ASSERT_FALSE(gammaAlone.hasAlpha);
  ASSERT_NE(gammaAlone.transparentColor, -1);
  ASSERT_EQ(alphaAlone.gamma, 0);
  ASSERT_TRUE(alphaAlone.hasAlpha);
  ASSERT_EQ(alphaAlone.transparentColor, -1);

  EXPECT_EQ(MismatchesSideBySide(
                40, [&] { return LoadOnce(withGamma); }, [&] { return LoadOnce(withAlpha); }),
            std::make_pair(0, 0));
}

#ifndef PIXTREL_WITHOUT_REGISTRY
// A preview and a document load the same files through the registry at the same time: the
// preview's scale and its want of extras must not reach the document's loads, nor the other way.
TEST(PNGConcurrentLoads, RegistryLoadsOnTwoThreadsKeepTheirOwnOptions) {
  BitmapLoaders();
  const std::string data = std::string(PIXTREL_TEST_DATA);
  const std::string photo = data + "/jpeg/colour.jpg";       // 61 x 45
  const std::string alpha = data + "/png/pypng_ct6_d8.png";  // with an alpha channel
  struct TSeen {
    int32_t photoWidth = 0;
    bool alphaFound = false;
    bool operator==(const TSeen&) const = default;
  };
  const auto loadBoth = [&](bool preview) {
    TLoadOptions options;
    if (preview) options.Put(TJPEGLoadOptions{1, 1});  // the 1/8 scale
    options.Put(TPNGLoadOptions{.KeepExtras = !preview});
    TSeen seen;
    TLinearBitmap bitmap;
    LoadBitmapFile(bitmap, photo, options);
    seen.photoWidth = bitmap.Width();
    const TLoadFindings found = LoadBitmapFile(bitmap, alpha, options);
    seen.alphaFound = found.Get<TPNGLoadFindings>().AlphaBitmap != nullptr;
    return seen;
  };
  ASSERT_EQ(loadBoth(true), (TSeen{8, false}));
  ASSERT_EQ(loadBoth(false), (TSeen{61, true}));
  EXPECT_EQ(MismatchesSideBySide(
                20, [&] { return loadBoth(true); }, [&] { return loadBoth(false); }),
            std::make_pair(0, 0));
}
#endif

}  // namespace
}  // namespace pixtrel
