#pragma once
// Our own reader of enhanced metafiles. It draws the records that carry bitmaps, which is all
// a picture saved by this program holds, and the common vector records: pens, brushes, the
// window and viewport mapping, lines, rectangles, ellipses and polygons. Every other record
// (text, curves, clipping, comments and escapes) is walked over and checked for its length,
// but not drawn.
#include <cstddef>
#include <cstdint>

#include "image/Color.h"

namespace pixtrel {

class TLinearBitmap;

// Picture becomes a Bgr24 image of the metafile's frame at 96 pixels per inch (its bounds when
// the frame is empty), filled with Background, with every stretched bitmap record that copies
// its source drawn into it, scaled from the bounds to the picture by nearest pixel, and the
// vector records drawn over it in file order without smoothing.
// Raises EUnsupportedFileFormat "Unsupported file format" when Data holds no enhanced
// metafile or a record is shorter than a record header; EInOutError "Read less than expected"
// when a record runs past the end; ELinearBitmap "Invalid bitmap size" for an empty picture,
// "Out of memory" beyond the load limits (before anything is allocated), DecodePackedDIB's
// messages for a bad bitmap and "Error in bitmap data" for a bitmap outside its record or
// for records that would draw far more than the picture holds; a vector record too short for
// its points gives "Read less than expected", counts that do not add up or an object index
// beyond the header's handle count "Unsupported file format". Picture changes only on success.
void RenderEMF(const uint8_t* data, size_t length, TColor background, TLinearBitmap& picture);

}  // namespace pixtrel
