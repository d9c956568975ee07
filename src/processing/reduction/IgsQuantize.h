#pragma once
// Improved grey scale (IGS) quantisation: each sample is reduced to a number of levels while the
// fraction lost at one sample is carried into the next, so flat areas turn into fine patterns
// instead of bands. On it rests the reduction of a colour image to a maximum number of colours.
#include <cstdint>

#include "image/LinearBitmap.h"

namespace pixtrel {

// Quantises the chosen channel (0 blue, 1 green, 2 red, 3 all) of Bgr24 and Bgrx32 images to
// Levels levels; Indexed8 images always quantise their one byte. Levels is clamped to 2 ... 256
// (256 leaves every byte as it is). Other formats raise ELinearBitmap "Unsupported pixel
// format"; another channel raises "Invalid channel".
void IGSQuantize(TLinearBitmap& bitmap, int32_t levels, int32_t channel);

// Levels of the blue, green and red channels when TotalLevels are divided over them:
// (b, b, b), (b, b + 1, b) or (b, b + 1, b + 1) for TotalLevels mod 3 = 0, 1, 2 (b = N div 3).
struct TSplitLevels {
  int32_t blue, green, red;
};
TSplitLevels SplitLevels(int32_t totalLevels);
void IGSQuantizeSplit(TLinearBitmap& bitmap, int32_t totalLevels);

// Reduces Bitmap to at most MaxColors colours, into Dest when given (Bitmap then stays as it
// is), and returns the resulting number of colours. Indexed8: IGSQuantize with MaxColors
// levels. Bgr24: an image that already has at most MaxColors colours is kept; otherwise a
// bisection over the total level count of IGSQuantizeSplit picks the most levels whose result
// fits. Other formats raise ELinearBitmap "Unsupported pixel format".
int32_t ReduceColors(TLinearBitmap& bitmap, int32_t maxColors, TLinearBitmap* dest = nullptr);

// Reduces a Bgr24 image (Bgrx32 is converted first) with ReduceColors to at most MaxColors
// colours and maps it to the 256 most frequent of them: the image becomes Indexed8. The more
// intermediate colours, the less dithering. Other formats are left alone.
void IGSReduce(TLinearBitmap& bitmap, int32_t maxColors);

}  // namespace pixtrel
