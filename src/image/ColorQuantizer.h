#pragma once
// Reduction of a 24-bit image to an optimised palette of at most 256 colours, with or without
// error diffusion. The palette comes from a variance-minimising median cut over a 5-bit-per-
// channel histogram; pixels are mapped to their nearest entry (squared RGB distance).
#include <array>
#include <cstdint>

#include "image/Color.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

enum class TDitherMethod : int32_t {
  Nearest = 0,         // no diffusion: every pixel takes its nearest entry
  Burkes = 1,          // error spread over two rows, weights 8 4 / 2 4 8 4 2 (of 32)
  FloydSteinberg = 2,  // error spread 7 / 3 5 1 (of 16)
};

// The optimised palette of a Bgr24 image: at most MaxColors (1 ... 256) entries, the rest zero.
// Returns the number of entries used. Other formats raise ELinearBitmap "Unsupported pixel
// format".
int32_t OptimizedPalette(const TLinearBitmap& bitmap, TPalette& palette, int32_t maxColors = kPaletteEntryCount);

// Writes the Indexed8 image of Source (Bgr24) mapped to Palette with the given diffusion into
// Dest, which gets Palette. Other formats raise ELinearBitmap "Unsupported pixel format".
void DitherToPalette(const TLinearBitmap& source, TLinearBitmap& dest, const TPalette& palette, TDitherMethod method);

// The 20 colours a desktop with a 256-colour display reserves for itself (the 16 basic colours
// and four greys and pastels), in the order they take at the end of a palette.
extern const std::array<TColor, 20> kSystemColors;

// OptimizedPalette followed by DitherToPalette, in place: Bgr24 (Bgrx32 is converted first)
// becomes Indexed8. WithSystemColors keeps the last 20 entries for kSystemColors, so the image
// shows the same on a 256-colour display; the optimised colours then take the first 236.
void QuantizeTo256(TLinearBitmap& bitmap, TDitherMethod method, bool withSystemColors = false);

}  // namespace pixtrel
