#pragma once
// Enlargement by repeated edge-directed doubling: the grey level (the luma of a colour image)
// is doubled with least-squares predicted samples until it covers the new size, then trimmed
// and resampled to the exact size; colour differences take plain doubling.
#include <cstdint>

#include "image/LinearBitmap.h"

namespace pixtrel {

// Dest (not Source) becomes Source enlarged to NewWidth x NewHeight. Order is the training
// window of the doubling (4 or 6). 8-bit grey: samples go to doubles through the gamma curve,
// are doubled until both dimensions reach the new size (source pixel (x, y) stays at
// (2^k x, 2^k y)), come back through the curve, lose the last rows and columns the doubling
// could not predict as far as the new size allows, and are resized to the exact size with the
// same gamma. 24-bit: split into full-range Y, Cb and Cr byte planes; Y as above, Cb and Cr by
// plain doubling at gamma 1; merged back through the inverse matrix. Other formats raise
// ELinearBitmap "Unsupported pixel format". An empty source or a new size below 1 empties Dest.
// The doubled maps are never held whole: each doubling makes its rows from a band of the
// previous one's, so memory follows the source's and the result's sizes, not the doubled ones'.
void WienerEnlarge(const TLinearBitmap& source, int32_t newWidth, int32_t newHeight, double gamma, TLinearBitmap& dest,
                   int32_t order);

// The same, the result replacing Bitmap's pixels (unchanged on failure).
void WienerEnlargeInPlace(TLinearBitmap& bitmap, int32_t newWidth, int32_t newHeight, double gamma, int32_t order);

}  // namespace pixtrel
