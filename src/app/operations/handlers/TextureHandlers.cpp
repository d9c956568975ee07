#include "app/operations/handlers/TextureHandlers.h"

#include <string>

#include "app/operations/handlers/ImageKind.h"
#include "app/operations/handlers/OperationContext.h"
#include "app/operations/handlers/TextureSynthesisJob.h"
#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "base/FileNamingErrors.h"
#include "image/GrayConversion.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

namespace {

enum : int32_t { kTargetInside, kTargetOutside };

TLinearBitmap LoadGrayFile(const std::string& path) {
  TLinearBitmap image;
  NamingFileInErrors(path, [&] {
    image.LoadFromFile(path);
    if (image.PixelFormat() != TPixelFormat::Indexed8 || ImageKindOf(image) != kKindGrayImage) ConvertToGray(image, 1);
  });
  return image;
}

// The pixels to fill, as a mask of the image's size with 255 = to be filled: the selection or the
// mask file (one or the other inverted for "outside"), or the whole image but its centre pixel,
// from which the texture then grows.
TLinearBitmap HoleOf(TOperationContext& context) {
  const TParameterValues& values = context.Values();
  const TLinearBitmap& image = context.Image();
  TLinearBitmap mask;
  if (!values.Text("mask").empty()) {
    mask = LoadGrayFile(values.Text("mask"));
    if (mask.Width() != image.Width() || mask.Height() != image.Height())
      throw Exception("The mask image must have the size of the image");
  } else if (context.Document() != nullptr && context.Document()->HasSelection()) {
    mask = context.Document()->SelectionMask();
  } else {
    return CenterPixelHole(image.Width(), image.Height());
  }
  return HoleWhere(mask, values.Integer("target") != kTargetOutside, 0);
}

TLinearBitmap LoadSource(const std::string& path, const TLinearBitmap& target) {
  if (target.PixelFormat() == TPixelFormat::Indexed8) return LoadGrayFile(path);
  TLinearBitmap source;
  NamingFileInErrors(path, [&] {
    source.LoadFromFile(path);
    source.ConvertTo(TPixelFormat::Bgr24);
  });
  return source;
}

}  // namespace

void TextureSynthesisHandler(TOperationContext& context) {
  const TParameterValues& values = context.Values();
  TLinearBitmap& image = context.Image();
  if (context.Kind() == kKindPaletteImage) {
    // Means and medians of palette indices mean nothing: work on the colours.
    image.ConvertTo(TPixelFormat::Bgr24);
    context.SetKind(kKindColorImage);
  }
  TTextureSynthesisJob job{.Hole = HoleOf(context),
                           .Sources = {},
                           .Method = values.Integer("method"),
                           .TexelSize = values.Integer("texel-size"),
                           .RandomMatchError = values.Number("random-match-error"),
                           .CandidateBudget = values.Integer("candidate-budget"),
                           .Seed = static_cast<uint32_t>(RoundToInt64(values.Number("seed")))};
  TLinearBitmap source;
  if (job.Method == kTextureSourceMatch && !values.Text("source").empty()) {
    source = LoadSource(values.Text("source"), image);
    job.Sources.push_back({&source});
  }
  RunTextureSynthesisJob(image, job);
}

}  // namespace pixtrel
