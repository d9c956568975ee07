/*
 * Computes smooth and sharpen samples from each footprint point's 3 x 3 neighbourhood. SumsAround
 * adds the centre and the eight neighbours into separate per-channel sums. A per-channel formula
 * then turns the two sums into one sample byte, written into the pen's Samples in footprint order.
 */
#include "processing/painting/NeighbourhoodSamples.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/Arithmetic.h"

namespace pixtrel {

namespace {

struct TChannelSums {
  std::array<int32_t, 3> centre{};      // red, green, blue
  std::array<int32_t, 3> neighbours{};  // the eight around it
};

TChannelSums SumsAround(const TLinearBitmap& bitmap, int32_t x, int32_t y) {
  TChannelSums sums;
  for (int32_t dy = -1; dy <= 1; ++dy)
    for (int32_t dx = -1; dx <= 1; ++dx) {
      const TColor c = bitmap.GetPixelColor(x + dx, y + dy);
      std::array<int32_t, 3>& target = dx == 0 && dy == 0 ? sums.centre : sums.neighbours;
      target[0] += RedOf(c);
      target[1] += GreenOf(c);
      target[2] += BlueOf(c);
    }
  return sums;
}

uint8_t ClampRound(double value) { return static_cast<uint8_t>(std::clamp(RoundHalfEven(value), 0.0, 255.0)); }

template <typename TChannel>
void PickFromNeighbourhoods(TPenSetup& pen, const TLinearBitmap& bitmap, TPaintPoint at, TChannel channel) {
  for (size_t i = 0; i < pen.footprint.size(); ++i) {
    const TChannelSums sums = SumsAround(bitmap, at.x + pen.footprint[i].dx, at.y + pen.footprint[i].dy);
    pen.samples[i] = MakeColor(channel(sums.centre[0], sums.neighbours[0]), channel(sums.centre[1], sums.neighbours[1]),
                               channel(sums.centre[2], sums.neighbours[2]));
  }
}

}  // namespace

void PickSmoothedSamples(TPenSetup& pen, const TLinearBitmap& bitmap, TPaintPoint at) {
  PickFromNeighbourhoods(pen, bitmap, at,
                         [](int32_t centre, int32_t neighbours) { return ClampRound((centre + neighbours) / 9.0); });
}

void PickSharpenedSamples(TPenSetup& pen, const TLinearBitmap& bitmap, TPaintPoint at) {
  const double s = RoundHalfEven(std::min(128.0, 8 * pen.size));
  PickFromNeighbourhoods(pen, bitmap, at, [s](int32_t centre, int32_t neighbours) {
    // A flat area, where the neighbours sum to eight times the centre, returns the centre
    // unchanged. With centre 100 and neighbours 720, s = 88 gives 101 and s = 8 gives 110.
    return ClampRound(((s + 8) * centre - neighbours) / s);
  });
}

}  // namespace pixtrel
