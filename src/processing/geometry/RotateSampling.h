#pragma once
// How a rotation by any angle samples its source: the back mapping of a destination pixel, the
// bilinear neighbours around the mapped position, the fixed-point blend of gamma 1 and the
// linear-light blend of other gammas. Shared by the pixel-at-a-time rows and the vector rows,
// which must give the same bytes.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "image/GammaTable.h"

namespace pixtrel {

// Destination pixel (x, y) maps back to the source around the two centres.
struct TBackMapping {
  double cosine, sine;
  int32_t sourceCentreX, sourceCentreY, destCentreX, destCentreY;

  double SourceX(int32_t x, int32_t y) const {
    return sourceCentreX + cosine * (x - destCentreX) - sine * (y - destCentreY);
  }
  double SourceY(int32_t x, int32_t y) const {
    return sourceCentreY + sine * (x - destCentreX) + cosine * (y - destCentreY);
  }
};

// One bilinear coordinate: the lower index and the weight of the next one. A position at or
// beyond the last index (up to one pixel beyond) leans fully on the last; a position up to one
// pixel before the first uses the first. A source one pixel long uses that pixel.
struct TSampleIndex {
  bool inside;
  int32_t index;
  int32_t next;
  double fraction;
};

// Inlined: it runs twice for every destination pixel.
[[gnu::always_inline]] inline TSampleIndex SampleIndex(double position, int32_t length) {
  if (!(position > -1) || !(position < length)) return {false, 0, 0, 0};
  int32_t index = static_cast<int32_t>(position);  // trunc: -1 < position < length
  double fraction = std::max(position - index, 0.0);
  if (length == 1) return {true, 0, 0, 0};
  if (index == length - 1) {
    index = length - 2;
    fraction = 1;
  }
  return {true, index, index + 1, fraction};
}

// Weight in 1/256 of a fixed-point sample.
inline int32_t FixedWeight(double fraction) {
  return fraction >= 1 ? 256 : std::max(static_cast<int32_t>(fraction * 256 + 0.5), 0);
}

// The four source pixels around a back-mapped position and the weights of the right column
// and the lower row.
struct TNeighbours {
  const uint8_t *topLeft, *topRight, *bottomLeft, *bottomRight;
  double u, v;
};

// The rows of the source being rotated.
struct TRotateSource {
  const std::vector<const uint8_t*>& rows;
  int32_t width;
};

// Calls Mix(neighbours, Out) for destination pixel (X, Y) when its source lies inside; else
// Out keeps the background.
template <typename Mix>
[[gnu::always_inline]] inline void BilinearPixel(const TRotateSource& source, int32_t channels, const TBackMapping& map,
                                                 int32_t x, int32_t y, uint8_t* out, Mix mix) {
  const TSampleIndex column = SampleIndex(map.SourceX(x, y), source.width);
  const TSampleIndex row = SampleIndex(map.SourceY(x, y), static_cast<int32_t>(source.rows.size()));
  if (!column.inside || !row.inside) return;
  const uint8_t* top = source.rows[static_cast<size_t>(row.index)];
  const uint8_t* bottom = source.rows[static_cast<size_t>(row.next)];
  const int32_t left = column.index * channels, right = column.next * channels;
  mix(TNeighbours{top + left, top + right, bottom + left, bottom + right, column.fraction, row.fraction}, out);
}

// The gamma-1 blend: weights in 1/256, the rows mixed first, the result truncated.
template <int32_t Channels>
void FixedPointMix(const TNeighbours& n, uint8_t* pixel) {
  const int32_t u = FixedWeight(n.u), v = FixedWeight(n.v);
  for (int32_t c = 0; c < Channels; ++c) {
    const int32_t upper = (256 - u) * n.topLeft[c] + u * n.topRight[c];
    const int32_t lower = (256 - u) * n.bottomLeft[c] + u * n.bottomRight[c];
    pixel[c] = static_cast<uint8_t>(((256 - v) * upper + v * lower) >> 16);
  }
}

// Destination pixel (X, Y) of a gamma-1 rotation.
template <int32_t Channels>
void FixedPointPixel(const TRotateSource& source, const TBackMapping& map, int32_t x, int32_t y, uint8_t* out) {
  BilinearPixel(source, Channels, map, x, y, out, FixedPointMix<Channels>);
}

// The blend of other gammas: the four neighbours in linear light, mixed in double precision (the
// columns first, then the rows) and compressed through the table.
template <int32_t Channels>
void GammaMix(const TGammaTable& gamma, const TNeighbours& n, uint8_t* pixel) {
  for (int32_t c = 0; c < Channels; ++c) {
    const double upper = (1 - n.u) * gamma.ToLinear(n.topLeft[c]) + n.u * gamma.ToLinear(n.topRight[c]);
    const double lower = (1 - n.u) * gamma.ToLinear(n.bottomLeft[c]) + n.u * gamma.ToLinear(n.bottomRight[c]);
    pixel[c] = gamma.FromLinear((1 - n.v) * upper + n.v * lower);
  }
}

// Destination pixel (X, Y) of a rotation at another gamma than 1.
template <int32_t Channels>
void GammaPixel(const TRotateSource& source, const TBackMapping& map, const TGammaTable& gamma, int32_t x, int32_t y,
                uint8_t* out) {
  BilinearPixel(source, Channels, map, x, y, out,
                [&](const TNeighbours& n, uint8_t* pixel) { GammaMix<Channels>(gamma, n, pixel); });
}

}  // namespace pixtrel
