/*
 * Splits a Bgr24 image into three Indexed8 planes for one of eight models. Matrix models go
 * through SplitPlanesWithMatrix, HSI and Lab go through a per-pixel function, and PCA first
 * derives its matrix from the image itself. Each model also picks a palette rule that maps entry i
 * of plane k back to red, green and blue. A final pass writes either that rule or the grey ramp
 * into every plane's palette.
 */
#include "processing/color/SplitColorModels.h"

#include <algorithm>
#include <charconv>
#include <functional>

#include "base/TextFormat.h"
#include "image/Color.h"
#include "processing/color/HSI.h"
#include "processing/color/Lab.h"
#include "processing/color/PrincipalComponents.h"

namespace pixtrel {
namespace {

// The order must follow TSplitModel, since SplitModelName and FindSplitModel index this array by
// the enum's value.
constexpr std::string_view kModelNames[kSplitModelCount] = {
    "RGB", "CMY", "YCbCr (Full range)", "YCbCr (Compressed)", "YIQ", "HSI", "PCA (Principal Component Analysis)",
    "Lab"};

using TPlaneNames = std::array<std::string, 3>;
// The colour of entry i of plane k.
using TPaletteRule = std::function<TColorTriple(int32_t plane, uint8_t i)>;

void SetPalette(TLinearBitmap& plane, int32_t k, const TPaletteRule& rule) {
  TPaletteEntry* palette = plane.Palette();
  for (int32_t i = 0; i < kPaletteEntryCount; ++i) {
    const TColorTriple rgb = rule(k, static_cast<uint8_t>(i));
    // The rule gives red, green, blue, and the palette entry is filled blue first.
    palette[i] = {rgb[2], rgb[1], rgb[0]};
  }
}

// Plane k at i and the other two at Neutral, taken back to red, green and blue.
TColorTriple WithOthersAt(int32_t k, uint8_t i, uint8_t neutral,
                          const std::function<TColorTriple(TColorTriple)>& back) {
  // For YCbCr with Neutral 127, entry 200 of the Cr plane is the colour of (127, 127, 200) through
  // the inverse matrix.
  TColorTriple planes{neutral, neutral, neutral};
  planes[static_cast<size_t>(k)] = i;
  return back(planes);
}

TPaletteRule InverseMatrixRule(const TColorMatrix& inverse, uint8_t neutral) {
  // Inverse and Neutral are captured by value because the rule is called after this function has
  // returned.
  return [inverse, neutral](int32_t k, uint8_t i) {
    return WithOthersAt(k, i, neutral, [&](TColorTriple p) { return TransformToBytes(inverse, p[0], p[1], p[2]); });
  };
}

// "93.2% (1)": the share in percent with one decimal, whatever the locale.
std::string ShareName(double share, int32_t component) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, share * 100, std::chars_format::fixed, 1).ptr;
  return std::string(text, end) + "% (" + std::to_string(component) + ")";
}

TSplitPlanes SplitByMatrix(const TLinearBitmap& image, const TColorMatrix& matrix, TPlaneNames names) {
  return {SplitPlanesWithMatrix(image, matrix), std::move(names)};
}

TSplitPlanes SplitByFunction(const TLinearBitmap& image, TPixelFunction function, TPlaneNames names) {
  TSplitPlanes split{{}, std::move(names)};
  SplitWithFunction(image, split.planes[0], split.planes[1], function, split.planes[2]);
  return split;
}

}  // namespace

std::string_view SplitModelName(TSplitModel model) { return kModelNames[static_cast<int32_t>(model)]; }

bool FindSplitModel(std::string_view name, TSplitModel& model) {
  for (int32_t i = 0; i < kSplitModelCount; ++i) {
    // The first model whose list entry or hyphenated form equals Name wins; when nothing matches,
    // Model is left unchanged.
    if (name == kModelNames[i] || name == HyphenatedName(kModelNames[i])) {
      model = static_cast<TSplitModel>(i);
      return true;
    }
  }
  return false;
}

TSplitPlanes SplitColorPlanes(const TLinearBitmap& image, TSplitModel model, bool grayPalette) {
  RequireBgr24(image);
  TSplitPlanes split;
  TPaletteRule palette;
  switch (model) {
    case TSplitModel::RGB:
      split = {SplitPlanes(image), {"R", "G", "B"}};
      palette = [](int32_t k, uint8_t i) { return WithOthersAt(k, i, 0, [](TColorTriple p) { return p; }); };
      break;
    case TSplitModel::CMY:
      split = SplitByMatrix(image, CMYMatrix, {"C", "M", "Y"});
      // Each CMY plane shows a cyan, magenta or yellow ramp: entry i has its own channel at 0 and
      // the others at i, so entry 200 of C is (0, 200, 200).
      palette = [](int32_t k, uint8_t i) {
        TColorTriple rgb{i, i, i};
        rgb[static_cast<size_t>(k)] = 0;
        return rgb;
      };
      break;
    case TSplitModel::YCbCrFull:
      split = SplitByMatrix(image, YCbCrFullMatrix, {"Y", "Cb", "Cr"});
      palette = InverseMatrixRule(InverseYCbCrFullMatrix(), 127);
      break;
    case TSplitModel::YCbCrCompressed:
      split = SplitByMatrix(image, YCbCrCompressedMatrix, {"Y", "Cb", "Cr"});
      palette = InverseMatrixRule(InvertColorMatrix(YCbCrCompressedMatrix), 127);
      break;
    case TSplitModel::YIQ:
      split = SplitByMatrix(image, YIQMatrix, {"Y", "I", "Q"});
      palette = InverseMatrixRule(InverseYIQMatrix(), 127);
      break;
    case TSplitModel::HSI:
      split = SplitByFunction(image, RGBToHSI, {"H", "S", "I"});
      // Hue entries are shown at full saturation and intensity 128, and saturation as a grey ramp.
      // Intensity entries use saturation 0, which HSIToRGB turns into grey (i, i, i).
      palette = [](int32_t k, uint8_t i) {
        if (k == 0) return HSIToRGB(i, 255, 128);
        if (k == 1) return TColorTriple{i, i, i};
        return HSIToRGB(0, 0, i);
      };
      break;
    case TSplitModel::PCA: {
      std::array<double, 3> shares{};
      TColorMatrix matrix{};
      // Scaling the rows keeps each component in 0..255, and the palette inverts this
      // image-specific matrix with the other planes at 128.
      PrincipalComponents(image, true, shares, matrix);
      split = SplitByMatrix(image, matrix, {ShareName(shares[0], 1), ShareName(shares[1], 2), ShareName(shares[2], 3)});
      palette = InverseMatrixRule(InvertColorMatrix(matrix), 128);
      break;
    }
    case TSplitModel::Lab:
      split = SplitByFunction(image, RGBToLab, {"L", "a", "b"});
      palette = [](int32_t k, uint8_t i) {
        return WithOthersAt(k, i, 128, [](TColorTriple p) { return LabToRGB(p[0], p[1], p[2]); });
      };
      break;
  }
  for (int32_t k = 0; k < 3; ++k) {
    TLinearBitmap& plane = split.planes[static_cast<size_t>(k)];
    // The model's rule is built even with GrayPalette, but only one of the two is written into the
    // palette.
    if (grayPalette)
      SetPalette(plane, k, [](int32_t, uint8_t i) { return TColorTriple{i, i, i}; });
    else
      SetPalette(plane, k, palette);
  }
  return split;
}

}  // namespace pixtrel
