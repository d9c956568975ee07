#pragma once
// The production load of the open dialog's previews: through the loader registry, on whatever
// thread calls it, with options of this call alone. JPEG files are scaled down by the decoder
// (which is what makes large photos quick to preview); nothing is asked (the first image of an
// icon file, no raw-data setup) and no extras are kept. Progress of the load goes nowhere: the
// main window's progress display is never touched from the preview thread.
#include <cstdint>
#include <string>

#include "app/openpreview/ImageLoader.h"

namespace pixtrel {

// A scaled decode stops at the smallest size not below these (INT32_MAX: full size).
struct TPreviewLimits {
  int32_t MaxWidth = INT32_MAX;
  int32_t MaxHeight = INT32_MAX;
};

// About two thirds of a screen of screenWidth x screenHeight, as the program's JPEG preview
// setting asks for.
TPreviewLimits ScreenPreviewLimits(int32_t screenWidth, int32_t screenHeight);

// Reads fileName with the loader its extension names. Raises the loader's error.
TPreviewImage LoadPreviewImage(const std::string& fileName, const TPreviewLimits& limits);

}  // namespace pixtrel
