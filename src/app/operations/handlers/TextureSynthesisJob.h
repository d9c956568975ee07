#pragma once
// One texture synthesis as the command and its dialog set it up: the area to fill, the images
// searched for matching windows, and the method with its window size. Both front ends run it
// through RunTextureSynthesisJob, so the same set-up gives the same bytes.
#include <cstdint>
#include <vector>

#include "image/LinearBitmap.h"
#include "processing/texture/TextureSynthesis.h"

namespace pixtrel {

// The methods in the order the dialog and the command list them.
enum : int32_t {
  kTextureMedian,
  kTextureAverage,
  kTextureStochastic,
  kTextureSourceMatch,
  kTextureNeighborhood,
};

// Below this random match error a source match takes the best window.
inline constexpr double kRandomMatchThreshold = 0.1;

struct TTextureSynthesisJob {
  TLinearBitmap Hole;                   // Indexed8 of the image's size: non-zero pixels are filled
  std::vector<TTextureSource> Sources;  // searched by the source match
  int32_t Method = kTextureSourceMatch;
  int32_t TexelSize = 15;  // made odd
  double RandomMatchError = 0;
  int64_t CandidateBudget = kDefaultCandidateBudget;
  uint32_t Seed = 0;
};

// A hole mask of Mask's size: 255 where Mask's value is Value (0 or 255) or, with AnyNonZero,
// where it is not 0; elsewhere 0.
TLinearBitmap HoleWhere(const TLinearBitmap& mask, bool anyNonZero, uint8_t value = 255);
// Everything but the centre pixel (width div 2, height div 2): a texture grows from it.
TLinearBitmap CenterPixelHole(int32_t width, int32_t height);

// Fills Job's hole in Image. A source match with a random match error above 0.1 takes a random
// window among those within it (and fails with "A random match error needs a texture source"
// without a source); without sources a colour image is searched itself. Progress returning false
// stops the run (EAbort), the pixels filled so far staying in Image.
void RunTextureSynthesisJob(TLinearBitmap& image, const TTextureSynthesisJob& job,
                            const TTextureProgressCallback& progress = {});

}  // namespace pixtrel
