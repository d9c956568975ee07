#include "image/PaletteMapping.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/ByteMapping.h"

namespace pixtrel {

namespace {

uint32_t ColorKey(const uint8_t* bgr) { return bgr[0] | (bgr[1] << 8) | (static_cast<uint32_t>(bgr[2]) << 16); }

TColor ColorOfBgr(const uint8_t* bgr) { return MakeColor(bgr[2], bgr[1], bgr[0]); }

// The first up to 256 distinct colours in raster order; the rest of the palette black.
TPalette FirstDistinctColors(const TLinearBitmap& bitmap) {
  TPalette palette{};
  std::vector<uint32_t> known;
  known.reserve(kPaletteEntryCount);
  for (int32_t y = 0; y < bitmap.Height() && known.size() < kPaletteEntryCount; ++y) {
    const uint8_t* bgr = bitmap.Row(y);
    for (int32_t x = 0; x < bitmap.Width() && known.size() < kPaletteEntryCount; ++x, bgr += 3) {
      const uint32_t key = ColorKey(bgr);
      if (std::find(known.begin(), known.end(), key) != known.end()) continue;
      palette[known.size()] = {bgr[0], bgr[1], bgr[2]};
      known.push_back(key);
    }
  }
  return palette;
}

void MapColorImage(TLinearBitmap& bitmap, const TPaletteEntry* palette) {
  TLinearBitmap indexed(bitmap.Width(), bitmap.Height(), TPixelFormat::Indexed8);
  const int32_t width = bitmap.Width();
  ParallelFor(0, bitmap.Height() - 1, [&](int32_t y) {
    const uint8_t* bgr = bitmap.Row(y);
    uint8_t* out = indexed.Row(y);
    uint32_t lastKey = 0xFFFFFFFF;  // no colour has this key
    uint8_t lastIndex = 0;
    for (int32_t x = 0; x < width; ++x, bgr += 3) {
      const uint32_t key = ColorKey(bgr);
      if (key != lastKey) {
        lastKey = key;
        lastIndex = NearestPaletteIndex(ColorOfBgr(bgr), palette);
      }
      out[x] = lastIndex;
    }
  });
  std::memcpy(indexed.Palette(), palette, sizeof(TPalette));
  bitmap.MoveFrom(indexed);
}

void RemapPaletteImage(TLinearBitmap& bitmap, const TPaletteEntry* palette) {
  TPaletteEntry* old = bitmap.Palette();
  if (std::equal(palette, palette + kPaletteEntryCount, old)) return;
  std::array<uint8_t, kPaletteEntryCount> newIndex{};
  for (int32_t i = 0; i < kPaletteEntryCount; ++i)
    newIndex[i] = NearestPaletteIndex(PaletteEntryColor(old[i]), palette);
  MapImageBytes(newIndex, bitmap);
  std::copy(palette, palette + kPaletteEntryCount, old);
}

}  // namespace

void MapToPalette(TLinearBitmap& bitmap, const TPaletteEntry* palette) {
  if (bitmap.PixelFormat() == TPixelFormat::Gray16 || bitmap.PixelFormat() == TPixelFormat::Bgrx32)
    bitmap.ConvertTo(TPixelFormat::Bgr24);
  switch (bitmap.PixelFormat()) {
    case TPixelFormat::Bgr24: {
      if (palette != nullptr) return MapColorImage(bitmap, palette);
      const TPalette collected = FirstDistinctColors(bitmap);
      return MapColorImage(bitmap, collected.data());
    }
    case TPixelFormat::Indexed8:
      if (palette != nullptr) RemapPaletteImage(bitmap, palette);
      return;
    default: RaiseUnsupportedPixelFormat();
  }
}

int32_t CollectPalette(const TLinearBitmap& bitmap, TPalette& palette, int32_t maxColors) {
  if (bitmap.PixelFormat() != TPixelFormat::Bgr24) RaiseUnsupportedPixelFormat();
  struct TColorCount {
    uint64_t count;
    uint32_t key;
  };
  // A hash index over the list replaces a linear search per pixel: the list and its order of
  // first appearance are the same, at a cost independent of MaxColors.
  std::vector<TColorCount> counts;
  std::unordered_map<uint32_t, size_t> position;
  const size_t limit = static_cast<size_t>(std::max(maxColors, 0));
  // Once the list is full, new colours are passed over but the known ones are still counted to
  // the end of the image: stopping the scan there would rank colours on a part of the image.
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    const uint8_t* bgr = bitmap.Row(y);
    for (int32_t x = 0; x < bitmap.Width(); ++x, bgr += 3) {
      const uint32_t key = ColorKey(bgr);
      const auto known = position.find(key);
      if (known != position.end()) {
        ++counts[known->second].count;
      } else if (counts.size() < limit) {
        position.emplace(key, counts.size());
        counts.push_back({1, key});
      }
    }
  }
  std::stable_sort(counts.begin(), counts.end(),
                   [](const TColorCount& a, const TColorCount& b) { return a.count > b.count; });
  palette = TPalette{};
  const size_t used = std::min<size_t>(counts.size(), kPaletteEntryCount);
  for (size_t i = 0; i < used; ++i) {
    const uint32_t key = counts[i].key;
    palette[i] = {static_cast<uint8_t>(key), static_cast<uint8_t>(key >> 8), static_cast<uint8_t>(key >> 16)};
  }
  return static_cast<int32_t>(counts.size());
}

}  // namespace pixtrel
