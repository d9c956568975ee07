/*
 * Fills both tables once at construction: the expanding one from a power of gamma, the compressing
 * one from a power of its reciprocal, then 255 padding.
 */
#include "image/GammaTable.h"

#include <cmath>

#include "base/Arithmetic.h"
#include "base/Exceptions.h"

namespace pixtrel {

TGammaTable::TGammaTable(double gamma) {
  // Checked first, because every entry below depends on gamma and on 1 / gamma.
  if (!std::isfinite(gamma) || gamma <= 0) throw EInvalidOp("Invalid floating point operation");
  toLinear_[0] = 0;
  for (int32_t i = 1; i < 256; ++i) toLinear_[i] = static_cast<float>(255 * std::pow(i / 255.0, gamma));
  fromLinear_[0] = 0;
  for (int32_t i = 1; i <= kFromLinearLast; ++i)
    fromLinear_[i] = ClampByte(255 * std::pow(static_cast<double>(i) / kFromLinearLast, 1 / gamma));
  for (int32_t i = kFromLinearLast + 1; i <= kFromLinearLast + kFromLinearPadding; ++i) fromLinear_[i] = 255;
}

uint8_t TGammaTable::FromLinear(double value) const { return FromScaledLinear(value * 256); }

}  // namespace pixtrel
