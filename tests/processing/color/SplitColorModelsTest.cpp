// "Split color planes" in each model: every plane byte is the per-pixel conversion of the colour
// models (themselves checked against numpy in their own tests), with the model's plane names and
// palettes.
#include "processing/color/SplitColorModels.h"

#include <gtest/gtest.h>

#include <functional>

#include "base/Exceptions.h"
#include "processing/color/HSI.h"
#include "processing/color/Lab.h"
#include "processing/color/PrincipalComponents.h"
#include "support/FixtureImages.h"

namespace pixtrel {
namespace {

using TConversion = std::function<TColorTriple(uint8_t red, uint8_t green, uint8_t blue)>;

// Captures the matrix by copy, so a local such as the PCA matrix can be used in the case table.
TConversion ThroughMatrix(const TColorMatrix& matrix) {
  return [matrix](uint8_t r, uint8_t g, uint8_t b) { return TransformToBytes(matrix, r, g, b); };
}

// Compares every plane byte with the conversion of that pixel's red, green and blue bytes,
// stopping at the first difference.
void ExpectPlanesOf(const TLinearBitmap& image, const TSplitPlanes& split, const TConversion& convert) {
  for (int32_t y = 0; y < image.Height(); ++y)
    for (int32_t x = 0; x < image.Width(); ++x) {
      const uint8_t* bgr = image.Row(y) + 3 * x;
      const TColorTriple expected = convert(bgr[2], bgr[1], bgr[0]);
      for (size_t k = 0; k < 3; ++k) {
        ASSERT_EQ(split.planes[k].PixelFormat(), TPixelFormat::Indexed8);
        ASSERT_EQ(split.planes[k].Row(y)[x], expected[k]) << "plane " << k << " at " << x << "," << y;
      }
    }
}

// Reads palette entry i of a plane as a red, green, blue triple.
TColorTriple PaletteColor(const TLinearBitmap& plane, int32_t i) {
  const TPaletteEntry entry = plane.Palette()[i];
  return {entry.Red, entry.Green, entry.Blue};
}

TEST(SplitColorModels, EveryModelGivesItsConversion) {
  const TLinearBitmap image = testing::LoadFixtureImage("geometry/colour.png");
  ASSERT_EQ(image.PixelFormat(), TPixelFormat::Bgr24);
  std::array<double, 3> shares{};
  TColorMatrix pca{};
  // Computes scaled rows, which the PCA split is expected to reproduce byte for byte.
  PrincipalComponents(image, true, shares, pca);
  const struct {
    TSplitModel model;
    TConversion convert;
    std::array<const char*, 3> names;
  } cases[] = {
      {TSplitModel::RGB,
       [](uint8_t r, uint8_t g, uint8_t b) {
         // RGB planes are the channels themselves.
         return TColorTriple{r, g, b};
       },
       {"R", "G", "B"}},
      {TSplitModel::CMY,
       [](uint8_t r, uint8_t g, uint8_t b) {
         // CMY is each channel's complement; for example, red 10 gives cyan 245.
         return TColorTriple{static_cast<uint8_t>(255 - r), static_cast<uint8_t>(255 - g),
                             static_cast<uint8_t>(255 - b)};
       },
       {"C", "M", "Y"}},
      {TSplitModel::YCbCrFull, ThroughMatrix(YCbCrFullMatrix), {"Y", "Cb", "Cr"}},
      {TSplitModel::YCbCrCompressed, ThroughMatrix(YCbCrCompressedMatrix), {"Y", "Cb", "Cr"}},
      {TSplitModel::YIQ, ThroughMatrix(YIQMatrix), {"Y", "I", "Q"}},
      {TSplitModel::HSI, RGBToHSI, {"H", "S", "I"}},
      {TSplitModel::PCA, ThroughMatrix(pca), {nullptr, nullptr, nullptr}},
      {TSplitModel::Lab, RGBToLab, {"L", "a", "b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(SplitModelName(c.model)));
    // false keeps each model's own palettes; true gives grey-scale planes, as the palette test
    // shows.
    const TSplitPlanes split = SplitColorPlanes(image, c.model, false);
    ExpectPlanesOf(image, split, c.convert);
    for (size_t k = 0; k < 3; ++k)
      if (c.names[k] != nullptr) {
        EXPECT_EQ(split.names[k], c.names[k]);
      }
    TSplitModel found;
    // A model's name must lead back to the same model.
    ASSERT_TRUE(FindSplitModel(SplitModelName(c.model), found));
    EXPECT_EQ(found, c.model);
  }
}

TEST(SplitColorModels, PalettesShowWhatThePlanesMean) {
  const TLinearBitmap image = testing::LoadFixtureImage("geometry/colour.png");
  const TSplitPlanes rgb = SplitColorPlanes(image, TSplitModel::RGB, false);
  // The red plane's palette shows value v as pure red of that strength.
  EXPECT_EQ(PaletteColor(rgb.planes[0], 200), (TColorTriple{200, 0, 0}));
  EXPECT_EQ(PaletteColor(rgb.planes[2], 17), (TColorTriple{0, 0, 17}));
  const TSplitPlanes cmy = SplitColorPlanes(image, TSplitModel::CMY, false);
  // Magenta v shows as red and blue at v.
  EXPECT_EQ(PaletteColor(cmy.planes[1], 90), (TColorTriple{90, 0, 90}));
  const TSplitPlanes yiq = SplitColorPlanes(image, TSplitModel::YIQ, false);
  EXPECT_EQ(PaletteColor(yiq.planes[0], 60), TransformToBytes(InverseYIQMatrix(), 60, 127, 127));
  const TSplitPlanes lab = SplitColorPlanes(image, TSplitModel::Lab, false);
  // The a palette varies a with L and b held at 128.
  EXPECT_EQ(PaletteColor(lab.planes[1], 10), LabToRGB(128, 10, 128));
  const TSplitPlanes hsi = SplitColorPlanes(image, TSplitModel::HSI, false);
  // The hue palette shows each hue at full saturation and middle intensity.
  EXPECT_EQ(PaletteColor(hsi.planes[0], 40), HSIToRGB(40, 255, 128));
  // Saturation is shown as a grey of the same value.
  EXPECT_EQ(PaletteColor(hsi.planes[1], 40), (TColorTriple{40, 40, 40}));

  // With grey requested, every plane gets a grey-scale palette, whatever the model.
  const TSplitPlanes gray = SplitColorPlanes(image, TSplitModel::Lab, true);
  for (const TLinearBitmap& plane : gray.planes) EXPECT_TRUE(plane.IsGrayScale());
}

TEST(SplitColorModels, PrincipalComponentNamesAreTheirVarianceShares) {
  const TSplitPlanes pca = SplitColorPlanes(testing::LoadFixtureImage("geometry/colour.png"), TSplitModel::PCA, false);
  double total = 0;
  for (size_t k = 0; k < 3; ++k) {
    const std::string& name = pca.names[k];
    // Each name ends in "% (k)" with k counted from 1; the number before it is the component's
    // share in percent.
    const std::string suffix = "% (" + std::to_string(k + 1) + ")";
    ASSERT_GT(name.size(), suffix.size());
    EXPECT_EQ(name.substr(name.size() - suffix.size()), suffix);
    total += std::stod(name.substr(0, name.size() - suffix.size()));
  }
  // The shares sum to 100, within the rounding of their printed form.
  EXPECT_NEAR(total, 100, 0.15);
}

TEST(SplitColorModels, OnlyColourImagesSplit) {
  TLinearBitmap gray(4, 4, TPixelFormat::Indexed8);
  EXPECT_THROW(SplitColorPlanes(gray, TSplitModel::RGB, false), ELinearBitmap);
  TSplitModel model;
  // A lowercase hyphenated name is also accepted; an unknown name returns false.
  EXPECT_TRUE(FindSplitModel("ycbcr-full-range", model));
  EXPECT_EQ(model, TSplitModel::YCbCrFull);
  EXPECT_FALSE(FindSplitModel("xyz", model));
}

}  // namespace
}  // namespace pixtrel
