#pragma once
// The "Neighborhood" fill: colours propagate into the unknown area layer by layer, each pixel
// blending the weighted mean of the nearest known pixels in eight directions with the known pixel
// whose surroundings best match its own (a short directional match).
#include "processing/texture/TextureSynthesis.h"

namespace pixtrel {

class TLinearBitmap;

// Fills the pixels of a Bgr24 Image whose UnknownMask value (Indexed8, the image's size) is not 0.
// Pixels of one layer are computed from the layers before it only, so the result does not depend
// on the thread count. At most Budget candidates are compared per pixel. Fails with "Unsupported
// pixel format" on other images, and with "Nothing to fill from: the unknown area has no known
// pixel beside it" when no unknown pixel touches a known one.
void FillFromNeighborhood(TLinearBitmap& image, const TLinearBitmap& unknownMask,
                          const TTextureProgressCallback& progress = {}, int64_t budget = kDefaultCandidateBudget);

}  // namespace pixtrel
