/*
 * Fills both tables once from a TGammaTable: each level to linear light scaled by 256 and rounded
 * half-even, and each 1/256 linear step back to a level.
 */
#include "app/view/LinearLightTable.h"

#include "base/Arithmetic.h"

namespace pixtrel {

TLinearLightTable::TLinearLightTable(double gamma) : gamma_(gamma) {
  const TGammaTable table(gamma);
  for (int32_t i = 0; i < 256; ++i)
    toLinear_[i] = static_cast<uint16_t>(RoundHalfEven(double{table.ToLinear(static_cast<uint8_t>(i))} * 256));
  for (int32_t i = 0; i <= kLast; ++i) fromLinear_[i] = table.FromLinear(i / 256.0);
}

}  // namespace pixtrel
