/*
 * Gives each writer a bitmap in a format it can store, and copies only when the bitmap's format is
 * not in the list.
 */
#include "image/WriterFormat.h"

#include <algorithm>

namespace pixtrel {

const TLinearBitmap& StoredFormOf(const TLinearBitmap& bitmap, std::initializer_list<TPixelFormat> stored,
                                  TLinearBitmap& scratch) {
  if (!bitmap.HasImage()) return bitmap;
  if (std::find(stored.begin(), stored.end(), bitmap.PixelFormat()) != stored.end()) return bitmap;
  // The result then refers to Scratch, so Scratch must outlive its use.
  scratch = bitmap;
  scratch.ConvertTo(TPixelFormat::Bgr24);
  return scratch;
}

}  // namespace pixtrel
