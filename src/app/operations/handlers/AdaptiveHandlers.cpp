#include "app/operations/handlers/AdaptiveHandlers.h"

#include "app/operations/handlers/OperationContext.h"
#include "base/Arithmetic.h"
#include "processing/filters/adaptive/AdaptiveNoiseReduction.h"
#include "processing/filters/adaptive/AdaptiveSmoothSharpen.h"
#include "processing/filters/adaptive/SharpenImage.h"

namespace pixtrel {

void SharpenHandler(TOperationContext& context) {
  const TParameterValues& values = context.Values();
  TSharpenImage sharpen(context.Image(), values.Number(2) != 0);
  TLinearBitmap result;
  sharpen.Apply(values.Number(0), values.Number(1), result);
  context.Image().MoveFrom(result);
}

void AdaptiveNoiseReductionHandler(TOperationContext& context) {
  RunAdaptiveNoiseReduction(context.Image(), context.Values(), nullptr);
}

void RunAdaptiveNoiseReduction(TLinearBitmap& image, const TParameterValues& values, const std::atomic<bool>* abort) {
  const int32_t strength = RoundToInt(values.Number(1));
  const int32_t chromaStrength = RoundToInt(values.Number(2));
  if (strength < 1 && chromaStrength < 1) return;
  AdaptiveNoiseReduction(image, RoundToInt(values.Number(0)), strength, chromaStrength, RoundToInt(values.Number(3)),
                         values.Number(4) != 0, abort);
}

void AdaptiveSmoothSharpenHandler(TOperationContext& context) {
  const TParameterValues& values = context.Values();
  TAdaptiveSmoothSharpen filter(context.Image());
  TLinearBitmap result;
  filter.Apply({values.Number(0), values.Number(1), values.Number(2)}, result);
  context.Image().MoveFrom(result);
}

}  // namespace pixtrel
