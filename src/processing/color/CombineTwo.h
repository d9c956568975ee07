#pragma once
// Byte-wise combination of two images of one size and format.
#include <cstdint>

#include "image/LinearBitmap.h"

namespace pixtrel {

// Operations of CombineTwo (the numbers are the ones the combine dialog stores).
enum TCombineOperation : int32_t {
  CombineSubtract = 0,  // clamp(a + Offset - b)
  CombineAdd = 1,       // clamp(a + b + Offset)
  CombineAnd = 4,
  CombineOr = 5,
  CombineXor = 6,
  CombineMin = 7,
  CombineMax = 8,
};

// Dest := A op B, byte by byte; Dest takes A's size, format and palette (it may be A or B).
// Errors (ELinearBitmap): A and B of different formats "Unsupported pixel format", of different
// sizes "Invalid bitmap size"; an operation not listed above "Operation not supported".
void CombineTwo(const TLinearBitmap& a, const TLinearBitmap& b, TLinearBitmap& dest, int32_t operation, int32_t offset);

}  // namespace pixtrel
