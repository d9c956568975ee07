/*
 * Grey conversion, colour reduction and raster commands, each a thin call into a processing
 * routine with values read from the context. The handlers that change the format set the kind they
 * produce, and those that keep the format leave the kind alone. Colour matching is the only one
 * that consults the document, for the selection's bounding rectangle.
 */
#include "app/operations/handlers/ReductionHandlers.h"

#include <optional>

#include "app/operations/handlers/ImageKind.h"
#include "app/operations/handlers/OperationContext.h"
#include "app/operations/handlers/SelectionBounds.h"
#include "base/Arithmetic.h"
#include "image/ColorCount.h"
#include "image/GrayConversion.h"
#include "image/PaletteMapping.h"
#include "processing/reduction/ColorMatching.h"
#include "processing/reduction/ConvertTo256.h"
#include "processing/reduction/IgsQuantize.h"
#include "processing/reduction/RasterPatterns.h"

namespace pixtrel {

namespace {

constexpr int32_t kPatternBlockSize = 4;
// Channel count given to the IGS quantizer, so that all three colour channels are quantized.
constexpr int32_t kAllChannels = 3;

}  // namespace

void ConvertToGrayscaleHandler(TOperationContext& context) {
  ConvertToGray(context.Image(), context.Values().Number("gamma"));
  context.SetKind(kKindGrayImage);
}

void ConvertTo256ColorsHandler(TOperationContext& context) {
  const TParameterValues& values = context.Values();
  // No palette is passed (nullptr), where the import command passes the palette it loaded.
  ConvertTo256(context.Image(), static_cast<TReductionMethod>(values.Integer("dithering")), nullptr,
               values.Flag("include-windows-system-colors"));
  context.SetKind(kKindPaletteImage);
}

void OptimizePaletteHandler(TOperationContext& context) {
  // The image is brought to Bgr24 first, so the palette mapping always starts from true colours,
  // whatever the input format.
  context.Image().ConvertTo(TPixelFormat::Bgr24);
  MapToPalette(context.Image(), nullptr);
  context.SetKind(kKindPaletteImage);
}

void SpecifyMaximumNumberOfColorsHandler(TOperationContext& context) {
  ReduceColors(context.Image(), context.Values().Integer("specify-maximum-number-of-colors"));
}

void IGSQuantizeHandler(TOperationContext& context) {
  IGSQuantize(context.Image(), context.Values().Integer("quantization-levels"), kAllChannels);
}

void ColorMatchingHandler(TOperationContext& context) {
  TLinearBitmap& image = context.Image();
  const TParameterValues& values = context.Values();
  TColor source = 0;
  // A negative source colour means none was given. The mean is then taken over the selection's
  // bounding rectangle (not its mask shape), or over the whole image when there is no document or
  // no selection.
  if (const int32_t given = values.Integer("source-color"); given >= 0) {
    source = static_cast<TColor>(given);
  } else {
    const std::optional<TPixelRect> selected =
        context.Document() != nullptr ? SelectionPixelRect(*context.Document()) : std::nullopt;
    source = MeanColor(image, selected.value_or(WholeImageRect(image.Width(), image.Height())));
  }
  TColor target = static_cast<TColor>(values.Integer("target-color"));
  if (values.Flag("maintain-light")) target = MaintainLight(source, target);
  // MatchColors reads this unchanged copy and writes into the image.
  const TLinearBitmap original(image);
  MatchColors(original, image, source, target, static_cast<TMatchModel>(values.Integer("color-model")),
              values.Flag("gamma-mapping"));
  // The whole image follows the colours, whatever the selection's shape.
  context.SkipSelectionLimiting();
}

void RandomRasterHandler(TOperationContext& context) { RandomRaster(context.Image()); }
void PatternRasterHandler(TOperationContext& context) { PatternRaster(context.Image(), kPatternBlockSize); }
void Pattern2x2Handler(TOperationContext& context) { CheckerPattern(context.Image()); }

}  // namespace pixtrel
