#pragma once
// Why a choice of images cannot be combined in a mode: the reasons the combine dialog shows
// under its choices and pixtrel-cli gives as its error.
#include <array>
#include <string>

#include "image/LinearBitmap.h"
#include "processing/combine/CombineModes.h"

namespace pixtrel {

// The three chosen images; nullptr stands for "<none>".
using TCombineChoices = std::array<const TLinearBitmap*, 3>;

// Each reason followed by a space ("Image sizes mismatch. Pixel format mismatch. "); empty when
// the images can be combined. OffsetValid: the offset field holds an integer (only read by the
// modes that use an offset).
std::string CombineRefusalReasons(TCombineMode mode, const TCombineChoices& images, bool offsetValid = true);

}  // namespace pixtrel
