/*
 * Reads the known pixels around a pixel into a TTextureWindow, with Gaussian or unit weights, and
 * measures how far a candidate window lies from it. Each entry carries its offset, so
 * WindowDistance can find the matching candidate pixel relative to the candidate's centre.
 */
#include "processing/texture/TextureWindow.h"

#include <cmath>

#include "base/Arithmetic.h"

namespace pixtrel {

std::vector<int32_t> GaussianWeights(int32_t texelSize) {
  const int32_t half = texelSize / 2;
  const double spread = 0.6 * texelSize;
  std::vector<int32_t> weights;
  weights.reserve(static_cast<size_t>(texelSize) * static_cast<size_t>(texelSize));
  // For N = 3 the spread is 1.8: the centre weighs 1024, edge neighbours round(1024 exp(-1 /
  // 3.24)) = 752, and corners 552.
  for (int32_t dy = -half; dy <= half; ++dy)
    for (int32_t dx = -half; dx <= half; ++dx)
      weights.push_back(RoundToInt(1024 * std::exp(-(dx * dx + dy * dy) / (spread * spread))));
  return weights;
}

void ReadWindow(const TTextureCanvas& canvas, TFillItem item, const std::vector<int32_t>& weights,
                TTextureWindow& window) {
  window.Known.clear();
  window.WeightSum = 0;
  const int32_t half = canvas.Half;
  size_t position = 0;
  for (int32_t dy = -half; dy <= half; ++dy) {
    // position advances for unknown pixels too, keeping it in step with the row-by-row weight
    // table.
    for (int32_t dx = -half; dx <= half; ++dx, ++position) {
      // The Half-pixel canvas border keeps every offset of a picture pixel's window inside the
      // canvas.
      const int64_t index = canvas.Index(item.X + dx, item.Y + dy);
      if (!canvas.IsKnown(index)) continue;
      const int32_t weight = weights.empty() ? 1 : weights[position];
      window.Known.push_back({dx, dy, weight, canvas.Pixels[index]});
      window.WeightSum += weight;
    }
  }
}

namespace {

int32_t SquaredChannelDifference(uint32_t a, uint32_t b, int32_t shift) {
  const int32_t difference = static_cast<int32_t>((a >> shift) & 0xFF) - static_cast<int32_t>((b >> shift) & 0xFF);
  return difference * difference;
}

}  // namespace

int64_t WindowDistance(const TTextureWindow& window, const uint32_t* centre, int64_t stride, TMatchChannels channels,
                       int64_t limit) {
  const bool withActivity = channels == TMatchChannels::ColorAndActivity;
  int64_t sum = 0;
  for (const TWindowEntry& entry : window.Known) {
    const uint32_t other = centre[entry.Dy * stride + entry.Dx];
    int32_t squares = SquaredChannelDifference(entry.Value, other, 0) +
                      SquaredChannelDifference(entry.Value, other, 8) +
                      SquaredChannelDifference(entry.Value, other, 16);
    // Each squared difference is at most 255 * 255, so four of them still fit in 32 bits.
    if (withActivity) squares += SquaredChannelDifference(entry.Value, other, 24);
    sum += static_cast<int64_t>(entry.Weight) * squares;
    // Once the sum reaches the limit, the candidate cannot beat the best so far, so the rest of
    // its window is skipped.
    if (sum >= limit) return sum;
  }
  return sum;
}

}  // namespace pixtrel
