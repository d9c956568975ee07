/*
 * Fills TLut tables for the tone tools, mostly by evaluating one formula per entry and passing the
 * result through ClampByte, so intermediate values may leave 0..255. EqualizeMap and QuantizeMap
 * start from IdentityMap, so their early returns leave a usable table. ComposeMap and SmoothMap
 * rework an existing table in place.
 */
#include "processing/tone/ToneMaps.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/Arithmetic.h"
#include "base/Exceptions.h"

namespace pixtrel {

void IdentityMap(TLut& lut) {
  for (int32_t i = 0; i < 256; ++i) lut[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
}

void OffsetMap(TLut& lut, int32_t offset) {
  for (int32_t i = 0; i < 256; ++i) lut[static_cast<size_t>(i)] = ClampByte(int64_t{i} + offset);
}

void LevelsMap(TLut& lut, int32_t black, int32_t white) {
  lut.fill(0);
  for (int32_t i = std::max(white, 0); i < 256; ++i) lut[static_cast<size_t>(i)] = 255;
  if (white <= black) return;
  const double span = static_cast<double>(int64_t{white} - black);
  // Example: Black 50 and White 200 give entry 125 = 75 × 255 / 150 = 127.5 before ClampByte; the
  // span is formed in 64 bits so extreme bounds cannot overflow.
  for (int32_t i = std::max(black, 0); i <= std::min(white, 255); ++i)
    lut[static_cast<size_t>(i)] = ClampByte((i - static_cast<double>(black)) * 255.0 / span);
}

void GammaMap(TLut& lut, double gamma) {
  // !(gamma > 0) is also true for NaN, so NaN, zero and negatives raise before any entry is
  // written.
  if (!(gamma > 0) || !std::isfinite(gamma)) throw EInvalidOp("Invalid floating point operation");
  lut[0] = 0;
  for (int32_t i = 1; i < 256; ++i) lut[static_cast<size_t>(i)] = ClampByte(255.0 * std::pow(i / 255.0, 1.0 / gamma));
}

void ThresholdMap(TLut& lut, int32_t level) {
  for (int32_t i = 0; i < 256; ++i) {
    // Example: Level 100 whitens 101..255, and Level -100 whitens 0..100; negating in 64 bits
    // keeps the smallest int32_t from overflowing.
    const bool white = level >= 0 ? i > level : i <= -int64_t{level};
    lut[static_cast<size_t>(i)] = white ? 255 : 0;
  }
}

void EqualizeMap(TLut& lut, const THistogram& histogram, int32_t levels) {
  IdentityMap(lut);
  uint64_t total = 0;
  for (uint64_t bin : histogram.Bins) total += bin;
  if (total == 0 || levels < 2) return;
  const double n = static_cast<double>(total);
  double d = RoundHalfEven(static_cast<double>(histogram.Bins[0]) / n * 255.0);
  // d is the rounded share of level 0 on a 0..255 scale and is subtracted so the curve starts
  // above it; when d rounds to 255 the divisor 255 - d would be zero, so 127 is used.
  if (d == 255) d = 127;
  double running = static_cast<double>(histogram.Bins[0]);
  for (int32_t i = 0; i <= 253; ++i) {
    running += static_cast<double>(histogram.Bins[static_cast<size_t>(i) + 1]);
    // Example: 1000 samples with 200 at level 0 give d = 51; a running count of 600 gives (153 -
    // 51) / 204 × 255 = 127.5, so with 256 levels step = 127 and the entry is 127 × 256 / 255 =
    // 127 in integer division.
    const double equalised = (running * 255.0 / n - d) / (255.0 - d) * 255.0;
    const int64_t step = TruncToInt64(levels * equalised / 256.0);
    lut[static_cast<size_t>(i) + 1] = ClampByte(step * 256 / (levels - 1));
  }
  lut[0] = 0;
  lut[255] = 255;
}

void QuantizeMap(TLut& lut, int32_t levels) {
  IdentityMap(lut);
  if (levels < 2) return;
  // Example with Levels 4: entry 100 = 1 × 256 / 3 = 85, and entry 255 = 3 × 256 / 3 = 256, capped
  // at 255.
  for (int64_t i = 0; i < 256; ++i)
    lut[static_cast<size_t>(i)] = ClampByte(std::min<int64_t>(levels * i / 256 * 256 / (levels - 1), 255));
}

void ZeroPointMap(TLut& lut, int32_t zero) {
  zero = std::clamp(zero, 0, 255);
  // Each guard skips the loop whose divisor would be zero; both loops write entry Zero, and both
  // write 0.
  if (zero > 0)
    for (int32_t i = 0; i <= zero; ++i) lut[static_cast<size_t>(i)] = ClampByte(255.0 - i * 255.0 / zero);
  if (zero <= 254)
    for (int32_t i = zero; i < 256; ++i)
      lut[static_cast<size_t>(i)] = ClampByte((i - zero) * 255.0 / static_cast<double>(255 - zero));
}

void KneeMap(TLut& lut, int32_t x, double y) {
  x = std::clamp(x, 1, 255);
  for (int32_t i = 0; i <= x; ++i) lut[static_cast<size_t>(i)] = ClampByte(y * i / x);
  for (int32_t i = x + 1; i < 256; ++i)
    lut[static_cast<size_t>(i)] = ClampByte(y + (i - x) * (255.0 - y) / static_cast<double>(255 - x));
}

void ComposeMap(TLut& lut, const TLut& outer) {
  for (uint8_t& entry : lut) entry = outer[entry];
}

void SmoothMap(TLut& lut) {
  // Entries 0 and 255 never change, and lut[i - 1] is already smoothed when entry i is computed.
  for (size_t i = 1; i < 255; ++i) lut[i] = static_cast<uint8_t>((lut[i - 1] + 2 * lut[i] + lut[i + 1]) >> 2);
}

void DrawMapLine(TLut& lut, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  if (x0 > x1) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  for (int32_t x = std::max(x0, 0); x <= std::min(x1, 255); ++x) {
    // Checking x1 == x0 avoids dividing by zero.
    const double y = x1 == x0 ? y1 : y0 + double(y1 - y0) * (x - x0) / (x1 - x0);
    lut[static_cast<size_t>(x)] = ClampByte(y);
  }
}

}  // namespace pixtrel
