/*
 * Each handler reads its parameters from the context's values and runs one adaptive filter on the
 * context's image. The sharpen and smooth/sharpen handlers write into a separate bitmap and move
 * it into the image at the end. Noise reduction goes through RunAdaptiveNoiseReduction, which the
 * handler calls with no abort flag.
 */
#include "app/operations/handlers/AdaptiveHandlers.h"

#include "app/operations/handlers/OperationContext.h"
#include "processing/filters/adaptive/AdaptiveNoiseReduction.h"
#include "processing/filters/adaptive/AdaptiveSmoothSharpen.h"
#include "processing/filters/adaptive/SharpenImage.h"

namespace pixtrel {

void SharpenHandler(TOperationContext& context) {
  const TParameterValues& values = context.Values();
  // The result replaces the image only at the end, so the sharpen can work on it directly.
  TSharpenImage sharpen(context.Image(), values.Flag("treat-color-planes-separately"), TSharpenImage::TBorrowImage{});
  TLinearBitmap result;
  sharpen.Apply(values.Number("strength"), values.Number("edge-detection"), result);
  context.Image().MoveFrom(result);
}

void AdaptiveNoiseReductionHandler(TOperationContext& context) {
  RunAdaptiveNoiseReduction(context.Image(), context.Values(), nullptr);
}

void RunAdaptiveNoiseReduction(TLinearBitmap& image, const TParameterValues& values, const std::atomic<bool>* abort) {
  const int32_t strength = values.Integer("strength");
  const int32_t chromaStrength = values.Integer("chroma-strength");
  // The filter is skipped only when both strengths are below 1; one of them at 1 or more runs it
  // with the other as given.
  if (strength < 1 && chromaStrength < 1) return;
  AdaptiveNoiseReduction(image, values.Integer("window-size"), strength, chromaStrength, values.Integer("method"),
                         values.Flag("double-size"), abort);
}

void AdaptiveSmoothSharpenHandler(TOperationContext& context) {
  const TParameterValues& values = context.Values();
  TAdaptiveSmoothSharpen filter(context.Image());
  TLinearBitmap result;
  filter.Apply({values.Number("smooth"), values.Number("sharpen"), values.Number("edge-detection")}, result);
  context.Image().MoveFrom(result);
}

}  // namespace pixtrel
