#pragma once
// The morphological skeleton of a grey image (the union over erosion rounds of what each
// round's opening removes).
#include <cstdint>

#include "image/LinearBitmap.h"

namespace pixtrel {

// With m the image's smallest value and X a copy of it, each round adds X minus the opening of
// X (clamped at 0) to the skeleton by maximum, reports the round count as a negative progress
// value and erodes X, until no pixel of X is above m. It also stops when X no longer changes and
// after Width + Height rounds, so that an element without its origin cannot loop forever.
// Element, origin and dest as for Erode. Only Indexed8: other formats raise Exception
// "Unsupported bitmap format".
void Skeletonize(TLinearBitmap& bitmap, const TLinearBitmap& element, int32_t originX, TLinearBitmap* dest,
                 int32_t originY);

}  // namespace pixtrel
