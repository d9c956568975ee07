#pragma once
// The search of source images for the window that best matches a pixel's known neighbourhood.
#include <cstdint>
#include <span>
#include <vector>

#include "processing/manipulation/SeededRandom.h"
#include "processing/texture/TextureSynthesis.h"
#include "processing/texture/TextureWindow.h"

namespace pixtrel {

class TLinearBitmap;

// A source in 32-bit pixels with the rectangle of its candidate centres (Right and Bottom
// exclusive), kept at least half a texel from its edges so every candidate window lies inside.
struct TMatchSource {
  std::vector<uint32_t> Pixels;
  int32_t Width = 0;
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  int64_t Area() const;
};

// Converts the sources; each must have the pixel size of Target ("Unsupported pixel format").
std::vector<TMatchSource> PrepareMatchSources(std::span<const TTextureSource> sources, const TLinearBitmap& target,
                                              int32_t texelSize);

struct TSourceSearch {
  // RandomSourceMatch: candidates with a distance up to Threshold are collected and one is taken
  // at random when there are two or more; negative = plain best match.
  int64_t Threshold = -1;
  int64_t Budget = kDefaultCandidateBudget;  // candidates compared at most, spread evenly
};

// The centre pixel of the best (or a randomly accepted) candidate, in list order, row by row;
// the first one found wins a tie. Sources must hold at least one candidate.
uint32_t SearchSources(std::span<const TMatchSource> sources, const TTextureWindow& window, const TSourceSearch& search,
                       TSeededRandom& random);

}  // namespace pixtrel
