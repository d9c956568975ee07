#pragma once
// 8-bit samples to the linear values a filtered resize works on and back: through the gamma
// tables, or plain values for gamma 1.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "base/PixelRounding.h"
#include "image/GammaTable.h"

namespace pixtrel {

class TSampleCoding {
public:
  explicit TSampleCoding(double gamma) {
    if (gamma != 1) table_.emplace(gamma);
  }
  float ToLinear(uint8_t value) const { return table_ ? table_->ToLinear(value) : static_cast<float>(value); }
  bool HasGamma() const { return table_.has_value(); }
  // The gamma table (only when HasGamma).
  const TGammaTable& Gamma() const { return *table_; }
  // ToLinear of every byte value, for loops that look up without a test per sample.
  const float* ToLinearTable() const { return table_ ? table_->ToLinearTable() : PlainValues().data(); }
  // 0 for values not above 0, 255 from 255 up.
  uint8_t FromLinear(float value) const {
    if (!(value > 0)) return 0;
    if (value >= 255) return 255;
    return table_ ? table_->FromLinear(value) : static_cast<uint8_t>(RoundHalfEvenNonNegative(value));
  }

private:
  static const std::array<float, 256>& PlainValues() {
    static const std::array<float, 256> values = [] {
      std::array<float, 256> plain{};
      for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<float>(i);
      return plain;
    }();
    return values;
  }

  std::optional<TGammaTable> table_;
};

}  // namespace pixtrel
