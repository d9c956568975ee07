#pragma once
// Negative image: every byte (or every palette byte) through one inversion lookup table.
#include <array>
#include <cstdint>

namespace pixtrel {

class TLinearBitmap;

// 255 - v for gamma 1; otherwise round(255 * (1 - (v/255)^g)^(1/g)), the inversion in linear
// light. Raises Exception "Invalid gamma" for a gamma that is not a positive finite number.
std::array<uint8_t, 256> InversionTable(double gamma);

// Inverts every pixel byte (rows split over the cores for images above 2 MiB).
void InvertBitmap(TLinearBitmap& bitmap, double gamma);

// Inverts the 768 palette bytes of an Indexed8 image; the pixels stay as they are.
// Raises ELinearBitmap "Unsupported pixel format" for other formats.
void InvertPalette(TLinearBitmap& bitmap, double gamma);

}  // namespace pixtrel
