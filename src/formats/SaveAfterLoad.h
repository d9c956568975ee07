#pragma once
// The options under which an image is saved again after the load that read it (pixtrel-cli's
// convert and apply), so that what the file held besides the pixels survives: a PNG file's
// gamma, transparent colour and true-colour palette, and its alpha channel while the image keeps
// the file's size; an icon file's transparent colour and a cursor's hot spot.
#include "image/LoadSaveOptions.h"

namespace pixtrel {

class TLinearBitmap;

// The save options for image, which a load with these findings produced (and an operation may
// have changed since).
TSaveOptions SaveOptionsAfterLoad(const TLoadFindings& found, const TLinearBitmap& image);

}  // namespace pixtrel
