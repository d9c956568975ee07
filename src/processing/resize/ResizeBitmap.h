#pragma once
// The automatic resize the rest of the program uses: it picks the cheapest building block that
// suits the change of size.
#include <cstdint>

#include "image/LinearBitmap.h"

namespace pixtrel {

// Resizes Source into Dest (not Source) at NewWidth x NewHeight in Source's format. A source
// without width or a new size below 1 leaves Dest empty; the same size copies; a palette image
// that is not grey takes nearest neighbours; otherwise, unless the two dimensions change in
// opposite directions or the image is 16-bit, exact halving, exact doubling and reduction below
// half take HalveBitmap, DoubleBitmap and BoxDownsample, and everything else BilinearResize.
enum class TResizeBlock { Copy, Pixel, Halve, Double, Box, Bilinear };

// The building block ResizeBitmap takes for a Width x Height source of Format (GrayPalette: an
// Indexed8 source whose palette is the grey ramp) and a new size of at least 1 x 1.
TResizeBlock ChooseResizeBlock(TPixelFormat format, bool grayPalette, int32_t width, int32_t height, int32_t newWidth,
                               int32_t newHeight);

void ResizeBitmap(const TLinearBitmap& source, TLinearBitmap& dest, int32_t newWidth, int32_t newHeight, double gamma);

// ResizeBitmap into a new bitmap whose pixels Bitmap then takes over; nothing when the size is
// unchanged. Bitmap is unchanged on failure.
void ResizeBitmapInPlace(TLinearBitmap& bitmap, int32_t newWidth, int32_t newHeight, double gamma);

}  // namespace pixtrel
