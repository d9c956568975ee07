#pragma once
// Lossy pre-quantisation of the PNG writer: nudges pixels toward what the Average or Paeth
// filter predicts, so the filtered rows hold more zeros and compress better. It works in place
// on an in-memory copy, row by row from the top, so changed pixels feed later predictions; the
// first row and the first pixel of every row are never changed.
#include <cstddef>
#include <cstdint>

#include "formats/png/PNGFilters.h"

namespace pixtrel::png {

struct PixelPlane {
  uint8_t* pixels;
  size_t stride;  // bytes from one row to the next
  int width;
  int height;
};

// Palette image (one index per pixel, 256-entry palette of blue, green, red triples):
// reorders the palette by brightness (keeping the transparent index in place), remaps the
// pixels, then replaces pixels whose colour is within `tolerance` of the Paeth prediction.
// `transparent` is a palette index or -1. Returns the filter to use for the whole image.
FilterType QuantizePaletteImage(PixelPlane plane, uint8_t* palette, int tolerance, int32_t transparent);

// Grey image (1 byte per pixel) or 24-bit image (3 bytes per pixel, blue, green, red):
// rounds each byte toward the Average prediction within `tolerance`. `transparent` is the grey
// value, or the colour red | green << 8 | blue << 16, or -1; no pixel becomes the transparent
// colour that was not it before. Returns the filter to use for the whole image.
FilterType QuantizeDirectImage(PixelPlane plane, int bytesPerPixel, int tolerance, int32_t transparent);

}  // namespace pixtrel::png
