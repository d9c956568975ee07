/*
 * Carries out the writer's lossy pre-quantisation. A palette image first has its entries sorted by
 * a brightness key, so nearby indices hold similar colours and predicting an index means
 * something. Its pixels are remapped, then snapped to the Paeth prediction of their index when the
 * colours are close. Grey and 24-bit images move each byte to the Average prediction, or a step
 * toward it. Each returns the filter whose prediction it used.
 */
#include "formats/png/PNGLossy.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace pixtrel::png {
namespace {

struct KeyedIndex {
  int key;
  int index;
};

int BrightnessKey(const uint8_t* palette, int index) {
  const uint8_t* entry = palette + 3 * index;  // blue, green, red
  // The key is 2 × red + 3 × green + blue, from 0 for black up to 1530 for white.
  return 2 * entry[2] + 3 * entry[1] + entry[0];
}

// Quicksort on the key with the middle element as pivot, partitioning from both ends — the
// program's usual sort, whose order of equal keys the palette layout depends on.
void QuickSortByKey(std::array<KeyedIndex, 256>& items, int left, int right) {
  while (left < right) {
    int i = left, j = right;
    const int pivot = items[static_cast<size_t>((left + right) >> 1)].key;
    while (i <= j) {
      while (items[static_cast<size_t>(i)].key < pivot) ++i;
      while (items[static_cast<size_t>(j)].key > pivot) --j;
      if (i <= j) {
        std::swap(items[static_cast<size_t>(i)], items[static_cast<size_t>(j)]);
        ++i;
        --j;
      }
    }
    // Recurses into the left part and loops on the right one.
    if (left < j) QuickSortByKey(items, left, j);
    left = i;
  }
}

// Old index -> new index, sorted by brightness, with the transparent index kept in place.
std::array<uint8_t, 256> BrightnessOrder(const uint8_t* palette, int32_t transparent) {
  std::array<KeyedIndex, 256> items;
  for (int i = 0; i < 256; ++i) items[static_cast<size_t>(i)] = {BrightnessKey(palette, i), i};
  QuickSortByKey(items, 0, 255);
  std::array<uint8_t, 256> rank;
  for (int r = 0; r < 256; ++r)
    rank[static_cast<size_t>(items[static_cast<size_t>(r)].index)] = static_cast<uint8_t>(r);
  // The index ranked at k takes k's rank and k maps to itself, so rank stays one-to-one. For
  // example, with transparent 0 ranked 200 and entry 57 ranked 0, entry 57 moves to 200 and entry
  // 0 stays at 0.
  if (transparent >= 0 && transparent <= 255) {
    const auto k = static_cast<size_t>(transparent);
    for (size_t old = 0; old < 256; ++old)
      if (rank[old] == k) {
        rank[old] = rank[k];
        break;
      }
    rank[k] = static_cast<uint8_t>(k);
  }
  return rank;
}

void ApplyOrder(PixelPlane plane, uint8_t* palette, const std::array<uint8_t, 256>& rank) {
  uint8_t reordered[768];
  for (size_t old = 0; old < 256; ++old)
    std::copy_n(palette + 3 * old, 3, reordered + 3 * static_cast<size_t>(rank[old]));
  std::copy_n(reordered, 768, palette);
  for (int y = 0; y < plane.height; ++y) {
    uint8_t* row = plane.pixels + static_cast<size_t>(y) * plane.stride;
    for (int x = 0; x < plane.width; ++x) row[x] = rank[row[x]];
  }
}

int ColorDistance(const uint8_t* palette, int a, int b) {
  const uint8_t* p = palette + 3 * a;
  const uint8_t* q = palette + 3 * b;
  return std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
}

// The value a byte moves to: the prediction when it is within the tolerance, else the nearest
// value whose difference from the prediction is a multiple of the tolerance.
int QuantizedByte(int byte, int predicted, int tolerance) {
  if (std::abs(predicted - byte) <= tolerance) return predicted;
  // The & 255 takes the difference modulo 256, as the filtered byte is stored. With tolerance 10,
  // byte 80 and prediction 95, f = 241 % 10 = 1, giving 79, whose filtered byte (79 − 95) & 255 =
  // 240 is 24 × 10. Byte 100 with prediction 85 gives f = 5, which rounds up to 105.
  const int f = ((byte - predicted) & 255) % tolerance;
  if (f < (tolerance + 1) / 2) return std::max(byte - f, 0);
  return std::min(byte + tolerance - f, 255);
}

uint32_t PixelColor(const uint8_t* bgr) {
  return static_cast<uint32_t>(bgr[2]) | static_cast<uint32_t>(bgr[1]) << 8 | static_cast<uint32_t>(bgr[0]) << 16;
}

}  // namespace

FilterType QuantizePaletteImage(PixelPlane plane, uint8_t* palette, int tolerance, int32_t transparent) {
  ApplyOrder(plane, palette, BrightnessOrder(palette, transparent));
  for (int y = 1; y < plane.height; ++y) {
    uint8_t* row = plane.pixels + static_cast<size_t>(y) * plane.stride;
    const uint8_t* above = row - plane.stride;
    for (int x = 1; x < plane.width; ++x) {
      if (row[x] == transparent) continue;
      // Indices are predicted as plain numbers, which is why the palette was sorted first; a
      // prediction equal to the transparent index is never taken, so no pixel becomes transparent.
      const int predicted = PaethPredictor(row[x - 1], above[x], above[x - 1]);
      if (predicted != transparent && ColorDistance(palette, row[x], predicted) < tolerance)
        row[x] = static_cast<uint8_t>(predicted);
    }
  }
  return FilterPaeth;
}

FilterType QuantizeDirectImage(PixelPlane plane, int bytesPerPixel, int tolerance, int32_t transparent) {
  const size_t bpp = static_cast<size_t>(bytesPerPixel);
  for (int y = 1; y < plane.height; ++y) {
    uint8_t* row = plane.pixels + static_cast<size_t>(y) * plane.stride;
    const uint8_t* above = row - plane.stride;
    for (size_t x = 1; x < static_cast<size_t>(plane.width); ++x) {
      uint8_t* pixel = row + x * bpp;
      const int32_t original = bpp == 1 ? pixel[0] : static_cast<int32_t>(PixelColor(pixel));
      if (transparent >= 0 && original == transparent) continue;
      for (size_t c = 0; c < bpp; ++c) {
        const size_t i = x * bpp + c;
        // The left byte is already quantised, so changes carry along the row.
        const int value = QuantizedByte(row[i], (row[i - bpp] + above[i]) >> 1, tolerance);
        if (bpp == 1 && value == transparent) continue;
        row[i] = static_cast<uint8_t>(value);
      }
      // A colour that quantising turned into the transparent one has the low bit of its red byte
      // flipped, so it stays visible.
      if (bpp == 3 && transparent >= 0 && static_cast<int32_t>(PixelColor(pixel)) == transparent) pixel[2] ^= 1;
    }
  }
  return FilterAverage;
}

}  // namespace pixtrel::png
