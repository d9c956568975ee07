#pragma once
// Noise added to an image in place, drawn from a generator started at `seed`, so a seed always
// gives the same noise.
#include <cstdint>

namespace pixtrel {

class TLinearBitmap;

enum class TNoiseMode : int32_t { SaltAndPepper = 0, White = 1 };

// SaltAndPepper: every pixel, with probability 1/n, becomes white or black (all its bytes 255 or
// all 0, chosen at random). White: every byte v becomes clamp(v + r - (n + 1) div 2, 0, 255) with
// r uniform in 0 ... n. n <= 0 changes nothing. Indexed8 and Bgr24 only.
void AddNoise(TLinearBitmap& bitmap, TNoiseMode mode, int32_t n, uint32_t seed);

}  // namespace pixtrel
