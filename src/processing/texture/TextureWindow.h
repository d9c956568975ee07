#pragma once
// The N x N window around a pixel being filled: its known pixels with their offsets and weights,
// and the weighted distance between it and a candidate window elsewhere.
#include <cstdint>
#include <limits>
#include <vector>

#include "processing/texture/TextureCanvas.h"
#include "processing/texture/TextureRing.h"

namespace pixtrel {

struct TWindowEntry {
  int32_t Dx;
  int32_t Dy;
  int32_t Weight;
  uint32_t Value;
};

struct TTextureWindow {
  std::vector<TWindowEntry> Known;  // row by row
  int64_t WeightSum = 0;
};

// Gaussian weights of the window offsets, row by row: round(1024 exp(-(dx^2 + dy^2) / (0.6 N)^2)).
std::vector<int32_t> GaussianWeights(int32_t texelSize);

// Reads the known pixels of the window centred on Item; Weights empty gives every pixel weight 1.
void ReadWindow(const TTextureCanvas& canvas, TFillItem item, const std::vector<int32_t>& weights,
                TTextureWindow& window);

// Channels compared by a window distance: blue, green and red, or those and the fourth byte.
enum class TMatchChannels : uint8_t { Color, ColorAndActivity };

// Sum over the known entries of weight x squared channel differences to the window centred at
// Centre in a picture of row length Stride. Stops as soon as the sum reaches Limit and returns
// it then, so a candidate that cannot win costs only part of its window.
int64_t WindowDistance(const TTextureWindow& window, const uint32_t* centre, int64_t stride, TMatchChannels channels,
                       int64_t limit = std::numeric_limits<int64_t>::max());

}  // namespace pixtrel
