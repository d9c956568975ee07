/*
 * Applies a lookup table to chosen bytes of an image, reading from the image itself or from a
 * same-shaped source, or to palette components. MapRows splits the rows into blocks, spread over
 * threads only for large images. MapRow picks, per row, between one contiguous pass and strided
 * passes over single channels. Row pointers are fetched row by row through Row().
 */
#include "processing/tone/ApplyMap.h"

#include <algorithm>

#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"

namespace pixtrel {

namespace {

// Above this much pixel data the rows are split over the cores.
constexpr int64_t kParallelBytes = 2 << 20;
// Rows per block at least, so that a block moves a useful amount of memory.
constexpr int32_t kMinRowsPerBlock = 8;

// One byte of each pixel.
void MapStrided(const TLut& lut, const uint8_t* source, uint8_t* target, int64_t pixels, int32_t stride) {
  // Source and target advance by the pixel size, so only one byte per pixel is touched.
  for (int64_t i = 0; i < pixels; ++i, source += stride, target += stride) *target = lut[*source];
}

void RequireMapFormat(const TLinearBitmap& bitmap, int32_t channel) {
  const TPixelFormat format = bitmap.PixelFormat();
  if (format != TPixelFormat::Indexed8 && format != TPixelFormat::Bgr24 && format != TPixelFormat::Bgrx32)
    RaiseUnsupportedPixelFormat();
  if (channel < kChannelBlue || channel > kChannelAllBytes) throw Exception("Invalid channel");
}

void MapRow(const TLut& lut, const uint8_t* source, uint8_t* target, int32_t width, int32_t pixelSize,
            int32_t channel) {
  // Bgr24 has no byte outside blue, green and red, so a whole row maps as one run of width * 3
  // bytes.
  if (pixelSize == 3 && channel == kChannelAllBytes) return MapBytes(lut, source, target, int64_t{width} * 3);
  if (pixelSize == 1) return MapBytes(lut, source, target, width);
  // channel serves as a byte offset within the pixel. With kChannelAllBytes on a 32-bit image, the
  // three passes leave the fourth byte as the target has it.
  if (channel != kChannelAllBytes) return MapStrided(lut, source + channel, target + channel, width, pixelSize);
  for (int32_t c = 0; c < 3; ++c) MapStrided(lut, source + c, target + c, width, pixelSize);
}

void MapRows(const TLut& lut, const TLinearBitmap& source, TLinearBitmap& target, int32_t channel) {
  if (!target.HasImage()) return;
  const int32_t width = target.Width(), pixelSize = target.PixelSize();
  // Rows one by one (a file-mapped bitmap maps each row in through Row()).
  auto mapBlockOfRows = [&](int32_t first, int32_t last) {
    for (int32_t y = first; y <= last; ++y) MapRow(lut, source.Row(y), target.Row(y), width, pixelSize, channel);
  };
  const int32_t height = target.Height();
  // Blocks are at most the WorkerThreadCount(1, 16) value and hold at least eight rows each; e.g.
  // 100 rows and 4 workers give min(4, 12) = 4 blocks. Images of 2 MiB or less, or with fewer than
  // 16 rows, map as one block.
  const int32_t blocks = int64_t{target.Size()} > kParallelBytes
                             ? std::max(1, std::min(WorkerThreadCount(1, 16), height / kMinRowsPerBlock))
                             : 1;
  if (blocks == 1) return mapBlockOfRows(0, height - 1);
  ParallelFor(0, blocks - 1, [&](int32_t block) {
    // Block b covers rows height * b / blocks up to one before height * (b + 1) / blocks, so
    // blocks meet without gap or overlap: 100 rows in 4 blocks give 0-24, 25-49, 50-74, 75-99.
    mapBlockOfRows(static_cast<int32_t>(int64_t{height} * block / blocks),
                   static_cast<int32_t>(int64_t{height} * (block + 1) / blocks) - 1);
  });
}

}  // namespace

void ApplyMapToBitmap(const TLut& lut, TLinearBitmap& bitmap, int32_t channel) {
  RequireMapFormat(bitmap, channel);
  // Source and target are the same bitmap; each byte is read before it is overwritten, so mapping
  // in place gives the same result.
  MapRows(lut, bitmap, bitmap, channel);
}

void ApplyMapToPalette(const TLut& lut, std::span<TPaletteEntry> palette, int32_t channel) {
  if (channel < kChannelBlue || channel > kChannelAllBytes) throw Exception("Invalid channel");
  for (TPaletteEntry& entry : palette) {
    // Each component is tested on its own, so kChannelAllBytes maps all three and a single channel
    // maps only its own.
    if (channel == kChannelBlue || channel == kChannelAllBytes) entry.Blue = lut[entry.Blue];
    if (channel == kChannelGreen || channel == kChannelAllBytes) entry.Green = lut[entry.Green];
    if (channel == kChannelRed || channel == kChannelAllBytes) entry.Red = lut[entry.Red];
  }
}

void ApplyMapFrom(const TLut& lut, const TLinearBitmap& source, TLinearBitmap& bitmap, int32_t channel) {
  RequireMapFormat(bitmap, channel);
  // Format, size and presence of pixels must match. The format of Source is checked only through
  // its equality with Bitmap's.
  if (source.PixelFormat() != bitmap.PixelFormat() || source.Width() != bitmap.Width() ||
      source.Height() != bitmap.Height() || source.HasImage() != bitmap.HasImage())
    RaiseInvalidBitmapSize();
  MapRows(lut, source, bitmap, channel);
}

}  // namespace pixtrel
