#pragma once
// Limits an operation's effect to the selection: the image before the operation shows through
// outside the (feathered) selection mask.
#include <cstdint>

namespace pixtrel {

class TLinearBitmap;

// Image holds the operation's result; Before the image as it was; Mask the selection (Indexed8,
// 255 selected). Feathers a copy of the mask by Feather (clamped to 0..254) and blends Before
// and Image through it with threshold Feather + 1 into Image. Image is converted to Before's
// format first; when both are Indexed8 with different palettes both are blended as Bgr24, so
// indices of two palettes are never mixed. The result keeps Before's size.
void LimitToSelection(const TLinearBitmap& before, TLinearBitmap& image, const TLinearBitmap& mask, int32_t feather);

}  // namespace pixtrel
