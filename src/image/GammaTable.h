#pragma once
// The gamma tables of linear-light resampling: 8-bit samples expand through a power curve to
// linear values 0..255, are mixed there, and compress again through a table in 1/256 steps.
#include <array>
#include <cstddef>
#include <cstdint>

#include "base/PixelRounding.h"

namespace pixtrel {

class TGammaTable {
public:
  static constexpr int32_t kFromLinearLast = 65280;  // 255 x 256
  static constexpr int32_t kFromLinearPadding = 3;

  // Tables for gamma G (finite and positive, else EInvalidOp "Invalid floating point operation").
  explicit TGammaTable(double gamma);

  // 255 x (i / 255)^g.
  float ToLinear(uint8_t value) const { return toLinear_[value]; }
  // The 256 ToLinear values, for lookups several at a time.
  const float* ToLinearTable() const { return toLinear_.data(); }
  // The 8-bit value of linear V (0..255): 0 below 0, 255 from 255 up, else the table entry of
  // round(V x 256), its index clamped to the table.
  uint8_t FromLinear(double value) const;
  // The kFromLinearLast + 1 bytes FromScaledLinear looks up, for lookups several at a time,
  // followed by kFromLinearPadding bytes of 255 (what it gives past the last index), so that a
  // load of four bytes may start at any index.
  const uint8_t* FromLinearTable() const { return fromLinear_.data(); }
  // FromLinear(Scaled / 256), for callers that hold the value already times 256 (the scaling
  // by 256 is exact in binary floating point, so both give the same byte).
  uint8_t FromScaledLinear(double scaled) const {
    if (!(scaled >= 0)) return 0;  // also NaN
    if (scaled >= kFromLinearLast) return 255;
    return fromLinear_[static_cast<size_t>(RoundHalfEvenNonNegative(scaled))];
  }

private:
  std::array<float, 256> toLinear_;
  std::array<uint8_t, kFromLinearLast + 1 + kFromLinearPadding> fromLinear_;
};

}  // namespace pixtrel
