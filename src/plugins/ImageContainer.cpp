/*
 * Converts between plug-in containers and bitmaps. A PixelFormat code splits into a low nibble
 * (bytes or planes per pixel) and a high nibble (1 for planar). ContainerToBitmap validates the
 * whole container first. It then builds a separate result bitmap by copying rows or interleaving
 * planes, converts Bgrx32 to Bgr24 and adds a palette for Indexed8. Only after all of that
 * succeeds does it move the result into the caller's bitmap. BitmapToContainer does the reverse
 * without copying: the container points into the bitmap's own storage.
 */
#include "plugins/ImageContainer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/Exceptions.h"
#include "image/LoadLimits.h"

namespace pixtrel {

namespace {

constexpr int32_t kPlanarHighBits = 1;

int32_t LowBitsOf(int32_t code) { return code & 0x0F; }
int32_t HighBitsOf(int32_t code) { return (code >> 4) & 0x0F; }

// Planar needs at least two planes: 16 + 3 = 19 is planar, while 17 (low nibble 1) counts as a
// one-byte format.
bool IsPlanar(int32_t code) { return HighBitsOf(code) == kPlanarHighBits && LowBitsOf(code) >= 2; }

// Bytes one row of the container holds for a row-interleaved code; 0 for planar codes.
int64_t RowBytesOf(const TImageContainer& container) {
  const int32_t code = container.PixelFormat;
  // Every low-nibble-1 code takes one byte per pixel except Gray16, which takes two: width 100
  // gives 100 or 200 bytes.
  if (LowBitsOf(code) == 1) return int64_t{container.Width} * (code == PIXTREL_PIXELS_GRAY16 ? 2 : 1);
  if (code == PIXTREL_PIXELS_BGR24) return int64_t{container.Width} * 3;
  if (code == PIXTREL_PIXELS_BGRX32) return int64_t{container.Width} * 4;
  return 0;
}

TPixelFormat FormatToCopyInto(int32_t code) {
  // Planar codes and Bgr24 both fall through to Bgr24.
  if (LowBitsOf(code) == 1) return code == PIXTREL_PIXELS_GRAY16 ? TPixelFormat::Gray16 : TPixelFormat::Indexed8;
  if (code == PIXTREL_PIXELS_BGRX32) return TPixelFormat::Bgrx32;
  return TPixelFormat::Bgr24;
}

void CheckContainerGeometry(const TImageContainer& container) {
  const int32_t code = container.PixelFormat;
  // The checks run in this order and all come before anything is allocated or read, so a bad
  // container leaves the caller's bitmap untouched.
  if (LowBitsOf(code) == 0) RaiseUnsupportedBitmapFormat();
  if (RowBytesOf(container) == 0 && !IsPlanar(code)) RaiseUnsupportedPixelFormat();
  if (container.Width < 1 || container.Height < 1) RaiseInvalidBitmapSize();
  if (container.Pixels == nullptr) RaiseErrorInBitmapData();
  // Planar containers get no stride check: RowBytesOf is 0 for them, and their planes are read as
  // tightly packed Width x Height blocks.
  if (!IsPlanar(code) && container.BytesPerLine < RowBytesOf(container)) RaiseErrorInBitmapData();
  CheckPixelLimit(int64_t{container.Width} * container.Height);
}

void CopyRows(const TImageContainer& container, TLinearBitmap& bitmap) {
  const auto* source = static_cast<const uint8_t*>(container.Pixels);
  const auto rowBytes = static_cast<size_t>(RowBytesOf(container));
  for (int32_t y = 0; y < bitmap.Height(); ++y)
    std::memcpy(bitmap.RowAddress(y), source + static_cast<ptrdiff_t>(y) * container.BytesPerLine, rowBytes);
}

void CopyPalette(const TImageContainer& container, TLinearBitmap& bitmap) {
  TPaletteEntry* palette = bitmap.Palette();
  if (container.Palette != nullptr)
    std::memcpy(palette, container.Palette, sizeof(TPalette));
  else
    std::copy(kGrayPalette.begin(), kGrayPalette.end(), palette);
}

// The planes are Width x Height bytes each, one after another; AssignPlanes wants them packed
// in a buffer of its own size, so they go through a packed copy of the first three.
void InterleavePlanes(const TImageContainer& container, TLinearBitmap& bitmap) {
  // At most three planes are read. Any further planes are dropped, and the caller learns of them
  // from the returned count.
  const int32_t planeCount = std::min(LowBitsOf(container.PixelFormat), 3);
  const auto planeBytes = static_cast<size_t>(int64_t{container.Width} * container.Height);
  std::vector<uint8_t> planes(planeBytes * static_cast<size_t>(planeCount));
  // This reads planeCount x Width x Height bytes from Pixels.
  std::memcpy(planes.data(), container.Pixels, planes.size());
  // Cleared first, so any part of a pixel that no plane is assigned to holds 0.
  bitmap.Fill(0);
  bitmap.AssignPlanes(planes.data(), planeCount);
}

}  // namespace

int32_t ContainerToBitmap(const TImageContainer& container, TLinearBitmap& bitmap) {
  CheckContainerGeometry(container);
  const int32_t code = container.PixelFormat;
  // A separate result keeps the caller's bitmap as it was if a step below throws.
  TLinearBitmap result(container.Width, container.Height, FormatToCopyInto(code));
  if (IsPlanar(code)) {
    InterleavePlanes(container, result);
  } else {
    CopyRows(container, result);
    if (result.PixelFormat() == TPixelFormat::Bgrx32) result.ConvertTo(TPixelFormat::Bgr24);
  }
  if (result.PixelFormat() == TPixelFormat::Indexed8) CopyPalette(container, result);
  bitmap.MoveFrom(result);
  // The low nibble is returned: planar code 20 returns 4, which the caller reports as a dropped
  // plane.
  return LowBitsOf(code);
}

TImageContainer BitmapToContainer(TLinearBitmap& bitmap) {
  TImageContainer container{};
  switch (bitmap.PixelFormat()) {
    case TPixelFormat::Indexed8: container.PixelFormat = PIXTREL_PIXELS_INDEXED8; break;
    case TPixelFormat::Bgr24: container.PixelFormat = PIXTREL_PIXELS_BGR24; break;
    // Every other format raises, so a container is only made for Indexed8 or Bgr24.
    default: RaiseUnsupportedPixelFormat();
  }
  container.Width = bitmap.Width();
  container.Height = bitmap.Height();
  container.BytesPerLine = bitmap.BytesPerLine();
  // The container borrows the bitmap's memory; it stays valid only while the bitmap keeps that
  // storage.
  container.Pixels = bitmap.Pixels();
  container.Palette = reinterpret_cast<uint8_t*>(bitmap.Palette());
  return container;
}

}  // namespace pixtrel
