#pragma once
// Builds an image from the frames a started scanner sends: grey at 1, 8 or 16 bits, RGB at 8 or
// 16 bits in one frame, or red, green and blue in three frames (a three-pass scanner, which is
// started again for the second and third frame). Every size the device reports is checked
// against the load limits before anything is allocated; a device whose height is unknown
// (a hand scanner) is read until it ends its frame. Any failure of the device mid-frame, data
// that does not fit what it announced, or a frame layout the image model cannot hold raises
// Exception with the reason: no part image is ever returned.
//
// Results: 1- and 8-bit grey as Indexed8 with the grey ramp (1-bit black is 0, white 255),
// 16-bit grey as Gray16, colour as Bgr24 (16-bit samples keep their high byte, as Gray16 does).
#include "image/LinearBitmap.h"
#include "plugins/acquire/SaneBackend.h"

namespace pixtrel {

// Reads one image; the first frame must already be started. On failure the scan is cancelled.
TLinearBitmap ReadSaneImage(TSaneBackend& sane, SANE_Handle handle);

}  // namespace pixtrel
