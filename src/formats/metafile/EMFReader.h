#pragma once
// Our own reader of enhanced metafiles: bitmaps, which is all a picture saved by this program
// holds, and the vector records of drawings: pens and brushes, the window and viewport
// mapping, world transforms, shapes, curves, paths, clipping and text. Comments, escapes and
// records it does not know are walked over.
#include <cstddef>
#include <cstdint>

#include "image/Color.h"

namespace pixtrel {

class TLinearBitmap;

// Picture becomes a Bgr24 image of the metafile's frame at 96 pixels per inch (its bounds when
// the frame is empty), filled with Background, with the records drawn over it in file order
// without smoothing; bitmaps are scaled from the bounds to the picture by nearest pixel.
// The file is refused, before the picture is made, for a bad header or record frame:
// EUnsupportedFileFormat "Unsupported file format" when Data holds no enhanced metafile or a
// record is shorter than a record header; EInOutError "Read less than expected" when a record
// runs past the end; ELinearBitmap "Invalid bitmap size" for an empty picture or one far larger
// than the file's bytes could describe, "Out of memory" beyond the load limits. A record whose
// contents cannot be played (too short for its fields, counts that do not add up, an object
// index beyond the header's handle count, a bitmap that cannot be decoded) is left out. Drawing
// that would cost far more than the picture holds raises EMetafileLimit (ELinearBitmap
// "Metafile drawing exceeds the load limits"). Picture changes only on success.
void RenderEMF(const uint8_t* data, size_t length, TColor background, TLinearBitmap& picture);

}  // namespace pixtrel
