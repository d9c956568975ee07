/*
 * Tells whether a bitmap is a TFileMappedBitmap in windowed mode, whose rows loaders must reach
 * through Row().
 */
#include "image/FileMappedBitmapLoader.h"

#include "image/FileMappedBitmap.h"

namespace pixtrel {

bool TFileMappedBitmapLoader::IsWindowedTarget(const TLinearBitmap& bitmap) {
  const auto* mapped = dynamic_cast<const TFileMappedBitmap*>(&bitmap);
  return mapped != nullptr && mapped->IsWindowed();
}

}  // namespace pixtrel
