#pragma once
// Applying a lookup table to the samples of an image or to a palette.
#include <span>

#include "image/ByteMapping.h"
#include "image/LinearBitmap.h"
#include "processing/tone/ToneMaps.h"

namespace pixtrel {

// Maps the chosen bytes (THistogramChannel) of every pixel in place: 8-bit images map every
// byte; 24- and 32-bit images the one channel or, with kChannelAllBytes, blue, green and red.
// Images of more than 2 MiB are split by rows over the processor cores. Indexed8, Bgr24 and
// Bgrx32; others raise ELinearBitmap "Unsupported pixel format". The bytes of a palette image
// are indices: to recolour one, map its palette instead.
void ApplyMapToBitmap(const TLut& lut, TLinearBitmap& bitmap, int32_t channel);
// Maps the chosen component of every palette entry (kChannelAllBytes: all three).
void ApplyMapToPalette(const TLut& lut, std::span<TPaletteEntry> palette, int32_t channel);
// Like ApplyMapToBitmap, reading from Source (same size and format as Bitmap, else
// ELinearBitmap "Invalid bitmap size") and writing the mapped bytes into Bitmap; bytes of other
// channels are left as Bitmap has them.
void ApplyMapFrom(const TLut& lut, const TLinearBitmap& source, TLinearBitmap& bitmap, int32_t channel);

}  // namespace pixtrel
