#pragma once
// What the "Select conversion method" dialog of "Convert to 256 colors..." chooses, and when it
// is asked at all.
#include <cstdint>
#include <string_view>

namespace pixtrel {

class TLinearBitmap;

struct TConversionMethodChoice {
  int32_t method = 0;                // the "dithering" choice of the command (TReductionMethod)
  bool includeSystemColors = false;  // "Include Windows system colors", methods 0..2 only
};

// The choice last confirmed with OK, which presets the dialog for the rest of the run. Main
// thread only.
TConversionMethodChoice& LastConversionMethod();

// Only a colour image of more than 256 colours is reduced by a method; every other image is
// mapped exactly without asking.
bool NeedsConversionMethod(const TLinearBitmap& image);

// The system colours belong to the quantiser's methods (0 ... 2), not to IGS.
constexpr bool SystemColorsApply(int32_t method) { return method >= 0 && method <= 2; }

}  // namespace pixtrel
