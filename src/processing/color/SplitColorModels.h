#pragma once
// "Split color planes": a 24-bit image as three 8-bit images in one of eight colour models, each
// plane with a short name and a palette that shows what the plane means (or the grey ramp).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "processing/color/ColorPlanes.h"

namespace pixtrel {

enum class TSplitModel : int32_t { RGB, CMY, YCbCrFull, YCbCrCompressed, YIQ, HSI, PCA, Lab };
inline constexpr int32_t kSplitModelCount = 8;

// The list entry of the model ("YCbCr (Full range)").
std::string_view SplitModelName(TSplitModel model);
// The model by its list entry or its command-line form ("ycbcr-full-range"); false when none.
bool FindSplitModel(std::string_view name, TSplitModel& model);

struct TSplitPlanes {
  TPlaneTriple planes;               // Indexed8, the source's size
  std::array<std::string, 3> names;  // "R", "G", "B"; for PCA the variance share, "93.2% (1)"
};

// Image must be Bgr24 (else ELinearBitmap "Unsupported pixel format"). With GrayPalette every
// plane gets the grey ramp instead of its model's palette.
TSplitPlanes SplitColorPlanes(const TLinearBitmap& image, TSplitModel model, bool grayPalette);

}  // namespace pixtrel
