#pragma once
// Turning one unfiltered PNG row into image pixels (and alpha bytes).
#include <cstddef>
#include <cstdint>

namespace pixtrel::png {

// Unpacks `width` pixels of `channels` samples of `depth` bits from `row` into `pixels`:
// sub-byte samples one byte each; 8-bit grey as is; RGB as blue, green, red; 16-bit grey as
// little-endian 16-bit values; other 16-bit samples as their high byte. Alpha samples go to
// `alpha` (one byte each, the high byte of 16-bit ones) when it is not null.
void UnpackRow(const uint8_t* row, int depth, int channels, size_t width, uint8_t* pixels, uint8_t* alpha);

// The opposite for the writer: builds a PNG row from image pixels and alpha bytes. Supports
// depth 8 with 1 to 4 channels and depth 16 with one channel; returns false for any other.
bool PackRow(const uint8_t* pixels, const uint8_t* alpha, int depth, int channels, size_t width, uint8_t* row);

}  // namespace pixtrel::png
