#include "app/operations/handlers/ManipulationHandlers.h"

#include <cstdint>

#include "app/operations/handlers/OperationContext.h"
#include "base/Arithmetic.h"
#include "expr/ProgramRandom.h"
#include "processing/manipulation/AddNoise.h"
#include "processing/manipulation/Deinterlace.h"
#include "processing/manipulation/Saturate.h"
#include "processing/manipulation/Threshold.h"

namespace pixtrel {

void ApplyThresholdHandler(TOperationContext& context) {
  Threshold(context.Image(), context.Values().Integer("threshold-value"), nullptr);
}

void DeInterlaceHandler(TOperationContext& context) {
  const bool even = context.Values().Integer("even") == 1;
  Deinterlace(context.Image(), !even, context.Values().Integer("threshold-value"));
}

void SaturationHandler(TOperationContext& context) {
  Saturate(context.Image(), nullptr, context.Values().Number("saturation"));
}

namespace {

uint32_t NextNoiseSeed() { return static_cast<uint32_t>(ProgramRandom() * 4294967296.0L); }

}  // namespace

void WhiteNoiseHandler(TOperationContext& context) {
  AddNoise(context.Image(), TNoiseMode::White, context.Values().Integer("noise-strength"), NextNoiseSeed());
}

// The strength is the share of changed pixels in per mille: one pixel in round(1000 / strength).
// A strength so small that the share cannot be counted in 32 bits changes (practically) nothing.
void SaltAndPepperNoiseHandler(TOperationContext& context) {
  const double strength = context.Values().Number("noise-strength");
  if (strength <= 0) return;
  constexpr double kRarest = INT32_MAX;
  const double oneIn = strength * kRarest <= 1000 ? kRarest : 1000 / strength;
  AddNoise(context.Image(), TNoiseMode::SaltAndPepper, RoundToInt(oneIn), NextNoiseSeed());
}

}  // namespace pixtrel
