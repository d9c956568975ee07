#pragma once
// Reading the first image of a GIF file through giflib into an Indexed8 bitmap the size of the
// file's logical screen. Image data with an LZW minimum code size of 9 to 11 bits, which giflib
// refuses, are decoded by TGIFWideCodeDecoder.
#include <cstdint>

namespace pixtrel {

class TLinearBitmap;
class TSeekableStream;

// What a GIF load found besides the pixels.
struct TGIFLoadFindings {
  // The colour (red | green << 8 | blue << 16) of the first image's transparent index; -1 when
  // it has none.
  int32_t TransparentColor = -1;
};

// Reads the first image of the GIF at the stream's position into Bitmap (changed only on
// success). The image is placed on the logical screen and clipped to it; the rest of the
// screen takes the background index. Interlaced rows are put in their place. Without any
// colour map the palette is the grey ramp; entries beyond the file's colour map are black.
// Failures: EUnsupportedFileFormat "Unsupported file format" (not a GIF, an empty screen, no
// image); EInOutError "Read less than expected" (the file or its compressed data ends early);
// ELinearBitmap "Error in bitmap data" (broken compressed data; with the code size named when it
// lies above 11 bits), "Out of memory" (beyond the load limits).
TGIFLoadFindings LoadGIF(TSeekableStream& stream, TLinearBitmap& bitmap);

}  // namespace pixtrel
