#pragma once
// "Auto color correction": black and white points and the gamma that bring an image's histogram
// close to an equalised one, found over an analysis rectangle and applied to the whole image.
#include <cstdint>

#include "image/LinearBitmap.h"
#include "image/PixelRect.h"

namespace pixtrel {

enum class TAutoColorMode : int32_t {
  Saturation = 0,   // one levels and gamma setting for all bytes, then a saturation boost
  SplitPlanes = 1,  // levels and gamma per colour channel, then a saturation boost
  Luminance = 2,    // levels and gamma of the luminance plane (full-range YCbCr) only
};

// The smallest selection worth analysing, in pixels along each side.
constexpr int32_t kMinAnalysisSide = 3;

// True when a selection, clipped to the image, is smaller than kMinAnalysisSide on a side.
bool SelectionTooSmallForAnalysis(const TPixelRect& selection, int32_t width, int32_t height);
// The selection clipped to the image, or the whole image when there is none (nullptr) or it is
// too small.
TPixelRect AnalysisRect(const TPixelRect* selection, int32_t width, int32_t height);

// Corrects Bitmap in place. An 8-bit image gets levels and gamma on every byte (Mode is not
// used); a 24-bit image is corrected as Mode says. Indexed8 and Bgr24 only (else ELinearBitmap
// "Unsupported pixel format").
void AutoColorCorrection(TLinearBitmap& bitmap, const TPixelRect* selection, TAutoColorMode mode);

}  // namespace pixtrel
