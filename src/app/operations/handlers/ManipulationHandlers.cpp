#include "app/operations/handlers/ManipulationHandlers.h"

#include "app/operations/handlers/OperationContext.h"
#include "base/Arithmetic.h"
#include "expr/ProgramRandom.h"
#include "processing/manipulation/AddNoise.h"
#include "processing/manipulation/Deinterlace.h"
#include "processing/manipulation/Saturate.h"
#include "processing/manipulation/Threshold.h"

namespace pixtrel {

void ApplyThresholdHandler(TOperationContext& context) {
  Threshold(context.Image(), RoundToInt(context.Values().Number(0)), nullptr);
}

void DeInterlaceHandler(TOperationContext& context) {
  const bool even = RoundToInt(context.Values().Number(1)) == 1;
  Deinterlace(context.Image(), !even, RoundToInt(context.Values().Number(0)));
}

void SaturationHandler(TOperationContext& context) { Saturate(context.Image(), nullptr, context.Values().Number(0)); }

namespace {

uint32_t NextNoiseSeed() { return static_cast<uint32_t>(ProgramRandom() * 4294967296.0L); }

}  // namespace

void WhiteNoiseHandler(TOperationContext& context) {
  AddNoise(context.Image(), TNoiseMode::White, RoundToInt(context.Values().Number(0)), NextNoiseSeed());
}

// The strength is the share of changed pixels in per mille: one pixel in round(1000 / strength).
void SaltAndPepperNoiseHandler(TOperationContext& context) {
  const double strength = context.Values().Number(0);
  if (strength <= 0) return;
  AddNoise(context.Image(), TNoiseMode::SaltAndPepper, RoundToInt(1000 / strength), NextNoiseSeed());
}

}  // namespace pixtrel
