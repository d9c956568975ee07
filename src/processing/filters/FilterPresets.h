#pragma once
// The predefined filters of the spatial filter dialog, by index: 0 "User", 1 "Smooth", 2 "Sharpen",
// 3 "High boost", 4 "Highpass", 5 "Roberts", 6 "Prewitt", 7 "Sobel", 8 "Gauss highpass",
// 9 "Gauss smooth".
#include <cstdint>

#include "processing/filters/FilterSpec.h"

namespace pixtrel {

enum TFilterPreset : int32_t {
  kPresetUser = 0,
  kPresetSmooth,
  kPresetSharpen,
  kPresetHighBoost,
  kPresetHighpass,
  kPresetRoberts,
  kPresetPrewitt,
  kPresetSobel,
  kPresetGaussHighpass,
  kPresetGaussSmooth,
};

// The preset's spec. Parameter is the filter size n for "Smooth" and "Highpass" (2 ... 7) and
// "Prewitt" (3 ... 7), A for "High boost" (1 ... 10); other presets ignore it. A parameter outside
// its range raises ERangeError (so no preset reaches outside the 7 x 7 grid); an unknown index
// raises Exception "Not implemented". "User" is the empty spec and "Gauss smooth" the rounded
// e^(-(x^2+y^2)/4)*20, the values the dialog's expressions for them give.
TFilterSpec FilterPreset(int32_t index, double parameter);

}  // namespace pixtrel
