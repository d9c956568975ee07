#pragma once
// Generators of 256-entry byte lookup tables, the common currency of the tone tools: an image
// sample v becomes Lut[v]. Every generator writes all 256 entries unless it says otherwise.
#include <array>
#include <cstdint>

#include "image/Histogram.h"

namespace pixtrel {

using TLut = std::array<uint8_t, 256>;

void IdentityMap(TLut& lut);
// Entry i = i + Offset, clamped to 0..255.
void OffsetMap(TLut& lut, int32_t offset);
// Entries below Black are 0, entries from White on are 255, entries between rise linearly
// (rounded). Black may be negative (lifts the shadows), White above 255 (darkens the top).
// When White <= Black the two fills meet and the White fill wins: a step at White.
void LevelsMap(TLut& lut, int32_t black, int32_t white);
// Entry i = round(255 (i/255)^(1/Gamma)); a gamma above 1 brightens. Gamma must be a positive
// finite number (else EInvalidOp "Invalid floating point operation").
void GammaMap(TLut& lut, double gamma);
// t >= 0: 255 above t, else 0; t < 0: 255 up to -t, else 0.
void ThresholdMap(TLut& lut, int32_t level);
// Histogram equalisation to Levels output levels; the identity for an empty histogram or fewer
// than two levels.
void EqualizeMap(TLut& lut, const THistogram& histogram, int32_t levels);
// Levels equally spaced output levels; the identity for fewer than two.
void QuantizeMap(TLut& lut, int32_t levels);
// Falls from 255 at 0 to 0 at Zero, then rises to 255 at 255 (Zero clamped to 0..255).
void ZeroPointMap(TLut& lut, int32_t zero);
// A bent line: entries 0..X rise from 0 to Y, entries X+1..255 from Y at X to 255 at 255
// (rounded, clamped). X in 1..255; Y may lie outside 0..255 (a gain above 1 saturates).
void KneeMap(TLut& lut, int32_t x, double y);
// Lut[i] becomes Outer[Lut[i]].
void ComposeMap(TLut& lut, const TLut& outer);
// Entries 1..254 become (Lut[i-1] + 2 Lut[i] + Lut[i+1]) / 4, in place from left to right.
void SmoothMap(TLut& lut);
// A straight segment drawn into the table: every entry from X0 to X1 takes the level of the line
// from (X0, Y0) to (X1, Y1) there (rounded, clamped to 0..255); positions outside 0..255 are
// skipped. X0 = X1 sets one entry to Y1.
void DrawMapLine(TLut& lut, int32_t x0, int32_t y0, int32_t x1, int32_t y1);

}  // namespace pixtrel
