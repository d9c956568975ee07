#pragma once
// How the open dialog fits a loaded image into its preview box.
#include <cstdint>

#include "image/LinearBitmap.h"

namespace pixtrel {

struct TPreviewSize {
  int32_t Width = 0;
  int32_t Height = 0;
  bool operator==(const TPreviewSize&) const = default;
};

// The size an image of Width x Height is shown at in a box of BoxWidth x BoxHeight: its own
// when it fits, else scaled by min(box height / height, box width / width) and rounded, at
// least 1 x 1.
TPreviewSize PreviewFitSize(int32_t width, int32_t height, int32_t boxWidth, int32_t boxHeight);

// Makes Image showable in the box: a Gray16 image becomes Indexed8 (grey palette); an image
// larger than the box moves its pixels into FullImage and is replaced by their reduction
// (ResizeBitmap with Gamma). Returns whether it was reduced; FullImage is emptied otherwise.
bool FitPreview(TLinearBitmap& image, TLinearBitmap& fullImage, int32_t boxWidth, int32_t boxHeight, double gamma);

}  // namespace pixtrel
