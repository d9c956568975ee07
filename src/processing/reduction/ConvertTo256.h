#pragma once
// Conversion of an image to 8 bits with a palette, by one of the methods of the conversion
// dialog.
#include <cstdint>

#include "image/Color.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

// The dialog's list, in its order.
enum class TReductionMethod : int32_t {
  Nearest = 0,         // "None, use nearest color"
  Burkes = 1,          // "Burkes"
  FloydSteinberg = 2,  // "Floyd Steinberg"
  IgsHigh = 3,         // "IGS high dithering": IGSReduce to 256 colours
  IgsMedium = 4,       // "IGS medium dithering": 512 intermediate colours
  IgsLow = 5,          // "IGS low dithering": 1024 intermediate colours
};

// With a palette given, or an Indexed8 image, or one of at most 256 colours: MapToPalette
// (exact for the latter). Otherwise a Bgr24 or Bgrx32 image is reduced by Method: 0 ... 2 with
// an optimised palette and that diffusion (keeping the system colours in it when
// WithSystemColors), 3 ... 5 with IGSReduce. The result is Indexed8.
// A method outside 0 ... 5 raises "Invalid conversion method".
void ConvertTo256(TLinearBitmap& bitmap, TReductionMethod method, const TPaletteEntry* palette = nullptr,
                  bool withSystemColors = false);

}  // namespace pixtrel
