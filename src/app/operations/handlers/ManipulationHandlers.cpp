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
// A strength so small that the share cannot be counted in 32 bits changes (practically) nothing.
void SaltAndPepperNoiseHandler(TOperationContext& context) {
  const double strength = context.Values().Number(0);
  if (strength <= 0) return;
  constexpr double kRarest = INT32_MAX;
  const double oneIn = strength * kRarest <= 1000 ? kRarest : 1000 / strength;
  AddNoise(context.Image(), TNoiseMode::SaltAndPepper, RoundToInt(oneIn), NextNoiseSeed());
}

}  // namespace pixtrel
