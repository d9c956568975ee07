#pragma once
// The palettes a map window shows its 8-bit representation through.
#include "image/Color.h"

namespace pixtrel {

// "Grayscale": entry i = (i, i, i).
const TPalette& GrayscaleVisualization();
// "Spectrum": black fades into red, then green, then blue for the largest values. Each channel
// follows a raised cosine f(a, t) = (cos(1.8 pi (t - a)) + 1) / 2 (0 where |1.8 pi (t - a)| > pi)
// centred at a = 0.2 (red), 0.5 (green), 0.9 (blue); entries 50 ... 255 take t = i / 255, and
// entries 0 ... 49 ramp the colour of t = 49/255 up linearly from black.
const TPalette& SpectrumVisualization();

}  // namespace pixtrel
