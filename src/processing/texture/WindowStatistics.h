#pragma once
// The three texture methods that look only at the pixel's own window: the known pixel of median
// brightness, the mean of the known pixels, and a known pixel chosen at random.
#include <cstdint>

#include "processing/manipulation/SeededRandom.h"
#include "processing/texture/TextureWindow.h"

namespace pixtrel {

// The element of rank n div 2 ordered by brightness ((red + green + blue) div 3), then red, green,
// blue. Window must hold at least one known pixel.
uint32_t MedianOfWindow(const TTextureWindow& window);
// Per-channel mean, rounded halves to even.
uint32_t AverageOfWindow(const TTextureWindow& window);
uint32_t RandomOfWindow(const TTextureWindow& window, TSeededRandom& random);

// A generator for one pixel of a run: its choices depend only on the run's seed and the pixel's
// position, never on which thread computes it or when.
TSeededRandom PixelRandom(uint32_t seed, TFillItem item);

}  // namespace pixtrel
