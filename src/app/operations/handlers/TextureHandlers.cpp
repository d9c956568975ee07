#include "app/operations/handlers/TextureHandlers.h"

#include <string>

#include "app/operations/handlers/ImageKind.h"
#include "app/operations/handlers/OperationContext.h"
#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "base/FileNamingErrors.h"
#include "image/GrayConversion.h"
#include "image/LinearBitmap.h"
#include "processing/texture/NeighborhoodFill.h"
#include "processing/texture/TextureSynthesis.h"

namespace pixtrel {

namespace {

enum : int32_t { kMethodMedian, kMethodAverage, kMethodStochastic, kMethodSourceMatch, kMethodNeighborhood };
enum : int32_t { kTargetInside, kTargetOutside };
// Below this random match error a source match takes the best window, as the dialog does.
constexpr double kRandomMatchThreshold = 0.1;

TLinearBitmap LoadGrayFile(const std::string& path) {
  TLinearBitmap image;
  NamingFileInErrors(path, [&] {
    image.LoadFromFile(path);
    if (image.PixelFormat() != TPixelFormat::Indexed8 || ImageKindOf(image) != kKindGrayImage) ConvertToGray(image, 1);
  });
  return image;
}

// The pixels to fill, as a mask of the image's size with 255 = to be filled: the selection or the
// mask file (one or the other inverted for "outside"), or none when the texture grows from the
// centre pixel.
TLinearBitmap HoleOf(TOperationContext& context) {
  const TParameterValues& values = context.Values();
  const TLinearBitmap& image = context.Image();
  TLinearBitmap hole;
  if (!values.Text("mask").empty()) {
    hole = LoadGrayFile(values.Text("mask"));
    if (hole.Width() != image.Width() || hole.Height() != image.Height())
      throw Exception("The mask image must have the size of the image");
  } else if (context.Document() != nullptr && context.Document()->HasSelection()) {
    hole = context.Document()->SelectionMask();
  } else {
    return hole;
  }
  const bool outside = values.Integer("target") == kTargetOutside;
  for (int32_t y = 0; y < hole.Height(); ++y) {
    uint8_t* row = hole.Row(y);
    for (int32_t x = 0; x < hole.Width(); ++x) row[x] = ((row[x] != 0) != outside) ? 255 : 0;
  }
  return hole;
}

TLinearBitmap CenterPixelHole(const TLinearBitmap& image) {
  TLinearBitmap hole(image.Width(), image.Height(), TPixelFormat::Indexed8);
  hole.Fill(255);
  hole.Row(image.Height() / 2)[image.Width() / 2] = 0;
  return hole;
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

TTextureMethod MatchMethod(double randomError, bool hasSource) {
  if (randomError > kRandomMatchThreshold) {
    if (!hasSource) throw Exception("A random match error needs a texture source");
    return TTextureMethod::RandomSourceMatch;
  }
  return hasSource ? TTextureMethod::SourceMatch : TTextureMethod::BlockMatch;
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
  TLinearBitmap hole = HoleOf(context);
  if (!hole.HasImage()) hole = CenterPixelHole(image);
  const int32_t method = values.Integer("method");
  const int64_t budget = values.Integer("candidate-budget");
  if (method == kMethodNeighborhood) {
    FillFromNeighborhood(image, hole, {}, budget);
    return;
  }
  TLinearBitmap source;
  if (!values.Text("source").empty()) source = LoadSource(values.Text("source"), image);
  const TTextureSource sources[] = {{&source}};
  const double randomError = values.Number("random-match-error");
  TTextureSynthesisOptions options{.TexelSize = values.Integer("texel-size") | 1,
                                   .MatchTolerance = randomError,
                                   .CandidateBudget = budget,
                                   .Seed = static_cast<uint32_t>(RoundToInt64(values.Number("seed")))};
  if (source.HasImage()) options.Sources = sources;
  options.Method =
      method == kMethodSourceMatch ? MatchMethod(randomError, source.HasImage()) : static_cast<TTextureMethod>(method);
  TextureSynthesisOverMask(image, hole, options);
}

}  // namespace pixtrel
