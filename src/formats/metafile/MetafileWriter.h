#pragma once
// Writing a bitmap as a metafile that holds it: one record that stretches the bitmap over the
// picture's whole rectangle, which is the bitmap's size at 96 pixels per inch.
namespace pixtrel {

class TLinearBitmap;
class TSeekableStream;

// A placeable Windows metafile (bounds in pixels, 96 per inch). Indexed8 keeps its palette in
// the stored bitmap; Gray16 and Bgrx32 are stored as Bgr24. Raises ELinearBitmap "Invalid
// bitmap size" for an empty image or a side above 32767, which the 16-bit coordinates of a
// Windows metafile cannot hold.
void SaveWMF(TSeekableStream& stream, const TLinearBitmap& bitmap);

// An enhanced metafile of the same content. Raises ELinearBitmap "Invalid bitmap size" for
// an empty image.
void SaveEMF(TSeekableStream& stream, const TLinearBitmap& bitmap);

}  // namespace pixtrel
