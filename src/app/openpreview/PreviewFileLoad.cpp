/*
 * Loads one preview through the loader registry with options local to this call and silenced
 * progress, and derives the JPEG size limits from the screen.
 */
#include "app/openpreview/PreviewFileLoad.h"

#include "formats/jpeg/JPEGLoader.h"
#include "formats/png/PNGLoader.h"
#include "image/LoaderRegistry.h"
#include "image/ProgressUpdate.h"

namespace pixtrel {

TPreviewLimits ScreenPreviewLimits(int32_t screenWidth, int32_t screenHeight) {
  // Multiplying before dividing, in 64 bits, keeps the product from overflowing; for example, 1920
  // x 1080 gives 1280 x 720.
  return {static_cast<int32_t>(int64_t{screenWidth} * 2 / 3), static_cast<int32_t>(int64_t{screenHeight} * 2 / 3)};
}

TPreviewImage LoadPreviewImage(const std::string& fileName, const TPreviewLimits& limits) {
  // Held for the whole call, so progress reports on this thread reach no display.
  const TThreadProgressScope silent(nullptr);
  TLoadOptions options;
  options.Put(TJPEGLoadOptions{limits.MaxWidth, limits.MaxHeight});
  options.Put(TPNGLoadOptions{.KeepExtras = false});
  TPreviewImage image;
  const TLoadFindings found = LoadBitmapFile(image.Bitmap, fileName, options);
  // A scaled JPEG knows its full size; every other preview is at full size.
  const TJPEGLoadFindings* jpeg = found.Find<TJPEGLoadFindings>();
  image.FullWidth = jpeg ? jpeg->FullWidth : image.Bitmap.Width();
  image.FullHeight = jpeg ? jpeg->FullHeight : image.Bitmap.Height();
  return image;
}

}  // namespace pixtrel
