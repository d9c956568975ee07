/*
 * Builds the successive rings of unknown picture pixels. First scans the whole picture for unknown
 * pixels beside a known one. Next is called once the previous ring has been filled and offers only
 * that ring's four neighbours of each pixel. The queued_ flags, one per canvas pixel, are never
 * cleared, so each pixel enters at most one ring.
 */
#include "processing/texture/TextureRing.h"

#include <algorithm>

namespace pixtrel {

TTextureRings::TTextureRings(const TTextureCanvas& canvas) : canvas_(canvas), queued_(canvas.State.size(), 0) {}

void TTextureRings::Offer(int32_t x, int32_t y, std::vector<TFillItem>& ring) {
  if (!canvas_.InPicture(x, y)) return;
  const int64_t index = canvas_.Index(x, y);
  // Known pixels are skipped, and so are duplicates, since two ring pixels can share a neighbour.
  if (canvas_.IsKnown(index) || queued_[index] != 0) return;
  queued_[index] = 1;
  ring.push_back({x, y});
}

// With a texel size of 1 the canvas has no border, so neighbours may fall outside it.
bool TTextureRings::KnownAt(int32_t x, int32_t y) const {
  return x >= 0 && y >= 0 && x < canvas_.Width && y < canvas_.Height && canvas_.IsKnown(canvas_.Index(x, y));
}

std::vector<TFillItem> TTextureRings::First() {
  std::vector<TFillItem> ring;
  for (int32_t y = canvas_.Half; y < canvas_.Height - canvas_.Half; ++y) {
    for (int32_t x = canvas_.Half; x < canvas_.Width - canvas_.Half; ++x) {
      if (canvas_.IsKnown(canvas_.Index(x, y))) continue;
      const bool besideKnown = KnownAt(x - 1, y) || KnownAt(x + 1, y) || KnownAt(x, y - 1) || KnownAt(x, y + 1);
      if (besideKnown) Offer(x, y, ring);
    }
  }
  return ring;
}

std::vector<TFillItem> TTextureRings::Next(const std::vector<TFillItem>& previous) {
  std::vector<TFillItem> ring;
  for (const TFillItem& item : previous) {
    Offer(item.X - 1, item.Y, ring);
    Offer(item.X + 1, item.Y, ring);
    Offer(item.X, item.Y - 1, ring);
    Offer(item.X, item.Y + 1, ring);
  }
  // Neighbours arrive in the order of the previous ring, so the ring is sorted by row, then
  // column, matching the scan order of First.
  std::sort(ring.begin(), ring.end(),
            [](const TFillItem& a, const TFillItem& b) { return a.Y != b.Y ? a.Y < b.Y : a.X < b.X; });
  return ring;
}

}  // namespace pixtrel
