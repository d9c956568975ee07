#include "app/openpreview/PreviewFileLoad.h"

#include "base/FileNameExtension.h"
#include "formats/jpeg/JPEGLoader.h"
#include "image/LoaderRegistry.h"
#include "image/ProgressUpdate.h"
#include "streams/FileStream.h"

namespace pixtrel {

TPreviewLimits ScreenPreviewLimits(int32_t screenWidth, int32_t screenHeight) {
  return {static_cast<int32_t>(int64_t{screenWidth} * 2 / 3), static_cast<int32_t>(int64_t{screenHeight} * 2 / 3)};
}

TPreviewImage LoadPreviewImage(const std::string& fileName, const TPreviewLimits& limits) {
  const TThreadProgressScope silent(nullptr);
  const std::string ext = UpperCaseExtension(fileName);
  TPreviewImage image;
  if (&BitmapLoaders().FindLoader(ext) == &JPEGLoader()) {
    TFileStream stream(fileName, OpenRead | ShareRead);
    const TJPEGLoadFindings found = LoadJPEG(stream, {limits.MaxWidth, limits.MaxHeight}, image.Bitmap);
    image.FullWidth = found.FullWidth;
    image.FullHeight = found.FullHeight;
  } else {
    image.Bitmap.LoadFromFile(fileName);
    image.FullWidth = image.Bitmap.Width();
    image.FullHeight = image.Bitmap.Height();
  }
  return image;
}

}  // namespace pixtrel
