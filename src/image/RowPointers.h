#pragma once
// Row addresses of a bitmap taken once on the calling thread, so that workers read any source
// row without going through the bitmap.
#include <cstdint>
#include <vector>

#include "image/LinearBitmap.h"

namespace pixtrel {

inline std::vector<const uint8_t*> RowPointers(const TLinearBitmap& bitmap) {
  std::vector<const uint8_t*> rows(static_cast<size_t>(bitmap.Height()));
  for (int32_t y = 0; y < bitmap.Height(); ++y) rows[static_cast<size_t>(y)] = bitmap.Row(y);
  return rows;
}

}  // namespace pixtrel
