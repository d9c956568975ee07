#pragma once
// The rings of a texture synthesis run: each ring is the unknown pixels of the picture that have a
// known left, right, upper or lower neighbour, row by row.
#include <cstdint>
#include <vector>

#include "processing/texture/TextureCanvas.h"

namespace pixtrel {

// A pixel of the current ring, in canvas coordinates.
struct TFillItem {
  int32_t X;
  int32_t Y;
};

class TTextureRings {
public:
  explicit TTextureRings(const TTextureCanvas& canvas);

  // The first ring: a scan of the whole canvas.
  std::vector<TFillItem> First();
  // The ring after Previous has become known: only its neighbours can join.
  std::vector<TFillItem> Next(const std::vector<TFillItem>& previous);

private:
  bool KnownAt(int32_t x, int32_t y) const;
  void Offer(int32_t x, int32_t y, std::vector<TFillItem>& ring);

  const TTextureCanvas& canvas_;
  std::vector<uint8_t> queued_;
};

}  // namespace pixtrel
