#pragma once
// Builds an image from the frames a started scanner sends: grey at 1, 8 or 16 bits, RGB at 8 or
// 16 bits in one frame, or red, green and blue in three frames (a three-pass scanner, which is
// started again for the second and third frame). Every size the device reports is checked
// against the load limits before anything is allocated, and rows are only stored as their data
// arrives, so a device that announces a huge image and sends little costs little; a device
// whose height is unknown (a hand scanner) is read until it ends its frame. Any failure of the
// device mid-frame, data that does not fit what it announced, or a frame layout the image model
// cannot hold raises Exception with the reason: no part image is ever returned.
//
// Results: 1- and 8-bit grey as Indexed8 with the grey ramp (1-bit black is 0, white 255),
// 16-bit grey as Gray16, colour as Bgr24 (16-bit samples keep their high byte, as Gray16 does).
#include <cstdint>
#include <functional>

#include "image/LinearBitmap.h"
#include "plugins/acquire/SaneBackend.h"

namespace pixtrel {

// Told after every read how far the scan has come, in the image model's progress convention:
// the percentage of the data read (0..100), or -n for n rows of a scan whose height is not known
// until it ends. Returns false to stop the scan.
using TScanProgress = std::function<bool(int32_t progress)>;

// Reads one image; the first frame must already be started. On failure the scan is cancelled;
// a scan stopped through progress is cancelled and raises EAbort.
TLinearBitmap ReadSaneImage(TSaneBackend& sane, SANE_Handle handle, const TScanProgress& progress = {});

}  // namespace pixtrel
