#pragma once
// The search of the image itself for the best-matching window, through blocks: the picture is cut
// into N x N blocks, each fully known block is kept with its mean colour and activity, and a
// pixel's window is compared with the candidates inside the blocks whose means are nearest to its
// own, as many as the candidate budget allows.
#include <cstdint>
#include <vector>

#include "processing/texture/TextureCanvas.h"
#include "processing/texture/TextureWindow.h"

namespace pixtrel {

struct TTexelBlock {
  float MeanR, MeanG, MeanB, MeanActivity;
  int32_t X, Y;  // top-left corner on the canvas
};

// Stores every known pixel's activity (how much it stands out from the mean of the known pixels
// of its 7 x 7 neighbourhood, 0 ... 254) in its fourth byte.
void StoreActivity(TTextureCanvas& canvas);

// The fully known blocks of block rows and columns 1 ... count - 2; none fails with "Texel size
// too large for image". Call after StoreActivity.
std::vector<TTexelBlock> PrepareTexelBlocks(const TTextureCanvas& canvas, int32_t texelSize);

// The centre pixel (with its activity) of the best candidate, comparing colour and activity: the
// blocks are searched in the order of their distance in mean colour and activity from the
// window's, nearest first, until Budget candidates have been compared (at least one block).
uint32_t SearchTexelBlocks(const TTextureCanvas& canvas, const std::vector<TTexelBlock>& blocks,
                           const TTextureWindow& window, int32_t texelSize, int64_t budget);

}  // namespace pixtrel
