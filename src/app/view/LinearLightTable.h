#pragma once
// Integer tables for averaging reduced views in linear light. A sample's linear value is held
// in 1/256 steps of a level (0..65280), so sums of up to 16 x 16 samples stay exact integers and
// the mean of a block indexes the gamma table's compression table directly.
#include <array>
#include <cstdint>

#include "image/GammaTable.h"

namespace pixtrel {

class TLinearLightTable {
public:
  static constexpr int32_t kLast = TGammaTable::kFromLinearLast;  // 255 x 256

  // Built from TGammaTable(Gamma); raises like it for a gamma that is not finite and positive.
  explicit TLinearLightTable(double gamma);

  double Gamma() const { return gamma_; }
  // round(256 x TGammaTable::ToLinear(Value)).
  uint16_t ToLinear(uint8_t value) const { return toLinear_[value]; }
  // TGammaTable::FromLinear(Index / 256) for Index 0..kLast (clamped).
  uint8_t FromLinear(uint32_t index) const { return fromLinear_[index > kLast ? kLast : index]; }

private:
  double gamma_;
  std::array<uint16_t, 256> toLinear_;
  std::array<uint8_t, kLast + 1> fromLinear_;
};

}  // namespace pixtrel
