#pragma once
// Adaptive noise reduction: an edge-aware smoothing of the brightness plane (and, for colour
// images, optionally of the two chroma planes at half size).
#include <atomic>
#include <cstdint>

#include "image/LinearBitmap.h"

namespace pixtrel {

enum TAdaptiveMethod : int32_t { kAdaptivePyramid = 0, kAdaptiveGauss = 1 };

// Filters one Indexed8 plane in place with the pyramid (window 3 ... 15) or Gauss kernel;
// other methods, and a strength that is not positive, change nothing. Abort, when given, is
// polled row by row (EAbort once it is set).
void AdaptiveFilterPlane(TLinearBitmap& plane, int32_t windowSize, int32_t method, int32_t strength,
                         const std::atomic<bool>* abort = nullptr);

// Bitmap (Indexed8 or Bgr24, else ELinearBitmap "Unsupported pixel format") in place. The window
// size is made odd. A colour image is worked on in full-range Y, Cb, Cr: Strength filters Y
// (with DoubleSize at twice the size, then sampled back and sharpened), ChromaStrength filters Cb
// and Cr at half size. Nothing to do (both strengths 0) leaves the pixels as they were.
void AdaptiveNoiseReduction(TLinearBitmap& bitmap, int32_t windowSize, int32_t strength, int32_t chromaStrength,
                            int32_t method, bool doubleSize, const std::atomic<bool>* abort = nullptr);

}  // namespace pixtrel
