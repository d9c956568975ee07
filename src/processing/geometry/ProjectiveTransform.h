#pragma once
// Projective (perspective) transforms of a bitmap by a 3 x 3 matrix; the warp tool drives them.
#include <array>
#include <cstdint>

#include "image/LinearBitmap.h"

namespace pixtrel {

// Row-major M0..M8: (X, Y) maps to ((X M0 + Y M1 + M2) / D, (X M3 + Y M4 + M5) / D) with
// D = X M6 + Y M7 + M8.
using TProjectiveMatrix = std::array<double, 9>;

// Where the destination's top-left pixel lies in transformed coordinates.
struct TTransformOffset {
  int32_t x = 0;
  int32_t y = 0;
};

enum class TTransformMode : uint8_t {
  BoundingBox = 0,  // the destination holds all four transformed corners
  CroppedBox = 1,   // the outermost corner on each side is left out
  KeepSize = 2,     // the destination keeps its size; offset (0, 0)
};

// The largest side a transform may produce.
constexpr int32_t kMaxTransformSide = 50000;

// The inverse (adjugate over determinant). Raises "Invalid transformation" for a singular
// matrix or one whose inverse is not finite.
TProjectiveMatrix InvertedMatrix(const TProjectiveMatrix& matrix);

// Transforms Source by Matrix into Dest (grey 8-bit, palette copied, or 24-bit; other formats
// raise ELinearBitmap "Unsupported pixel format"). Dest pixel (x, y) samples the source at the
// inverse image of (x + Offset.x, y + Offset.y): bilinear inside, the nearest pixel along the
// last row and column, Background (-1: no fill) outside, also where the point has no finite
// image. Modes BoundingBox and CroppedBox size Dest from the transformed corners and raise
// "Invalid transformation" when a corner has no finite image or a side would exceed
// kMaxTransformSide; KeepSize keeps Dest's size (an empty Dest takes the source's).
// With Dest null or Source itself the result replaces Source's pixels; Background -1 then keeps
// the old picture where nothing maps, at the source's size. Source keeps its pixels on failure.
void TransformBitmap(TLinearBitmap& source, TLinearBitmap* dest, const TProjectiveMatrix& matrix,
                     TTransformOffset& offset, int64_t background, TTransformMode mode);

}  // namespace pixtrel
