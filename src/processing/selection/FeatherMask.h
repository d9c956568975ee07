#pragma once
// Softens the edge of a selection mask so that an effect can fade in towards its inside.
#include <cstdint>

namespace pixtrel {

class TLinearBitmap;

// Every selected pixel of the Indexed8 Mask nearer than Feather (city-block steps) to a pixel
// of lower value gets that value plus its distance: the result equals Feather passes of "a
// pixel above i next to a pixel below i becomes i" (i = 1..Feather, in place, row by row), with
// the four corner pixels left as they are. Feather is clamped to 0..254. Runs in O(W·H).
// Raises ELinearBitmap "Unsupported bitmap format" for a mask that is not Indexed8.
void FeatherMask(TLinearBitmap& mask, int32_t feather);

}  // namespace pixtrel
