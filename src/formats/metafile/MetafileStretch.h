#pragma once
// Drawing a bitmap of a metafile onto the picture: scaled by nearest pixel, with a bound on the
// work all bitmaps of one file may cause together.
#include <cstdint>

#include "formats/metafile/PaintTarget.h"

namespace pixtrel {

// The part of Source (Bgr24) from column SourceX, row SourceY (rows counted from the top),
// SourceWidth x SourceHeight pixels, stretched over the picture rectangle Left ... Right, Top
// ... Bottom (picture pixels, fractions allowed). Every picture pixel whose centre lies in the
// rectangle takes the source pixel at the same relative place, mixed in by Mix; places outside
// Source leave the picture as it was. A rectangle whose Right lies left of its Left (or Bottom
// above Top) shows the source mirrored.
struct TStretchedBitmap {
  const TLinearBitmap& source;
  int64_t sourceX, sourceY, sourceWidth, sourceHeight;
  double left, top, right, bottom;
  TBitmapMix mix{};
};

// The same part of Source laid over a parallelogram of the picture: its first pixel's corner at
// Origin, its rows running along Across and its columns along Down (each the whole width or
// height of the part). Every picture pixel whose centre falls inside takes the source pixel at
// the same relative place: bitmaps turned or sheared by a world transform.
struct TSkewedBitmap {
  const TLinearBitmap& source;
  int64_t sourceX, sourceY, sourceWidth, sourceHeight;
  double originX, originY, acrossX, acrossY, downX, downY;
  TBitmapMix mix{};
};

// Counts the pixels that one file's shapes, text and bitmaps draw: a small file of many
// records must not make the reader work for hours. The budget is a few dozen times the
// picture, far above what any real file needs.
class TDrawingBudget {
public:
  explicit TDrawingBudget(int64_t picturePixels);
  // Raises EMetafileLimit once more than the budget is spent.
  void Spend(int64_t pixels);

private:
  int64_t left_;
};

// Draws Bitmap onto Target, spending the pixels it draws from Budget. The source pixels are
// mixed in by the bitmap's own Mix: of Target only the clip applies.
void DrawStretched(const TStretchedBitmap& bitmap, TPaintTarget& target, TDrawingBudget& budget);
void DrawSkewed(const TSkewedBitmap& bitmap, TPaintTarget& target, TDrawingBudget& budget);
// The same onto the whole of Picture (Bgr24).
void DrawStretched(const TStretchedBitmap& bitmap, TLinearBitmap& picture, TDrawingBudget& budget);

}  // namespace pixtrel
