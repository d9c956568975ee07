#pragma once
// The facts the Save as dialog shows beside its file list.
#include <string>

#include "image/LinearBitmap.h"

namespace pixtrel {

// "Dimensions: W x H", the megapixels ("0.0#" + " Mp"), "Pixel format: 24 bit" (else "8 bit")
// and "Uncompressed size: N kb" (bytes rounded to the nearest kilobyte), blank lines between
// the groups.
std::string SaveAsPanelText(const TLinearBitmap& image);

}  // namespace pixtrel
