#pragma once
// The colours of the three mouse buttons, which the painting tools paint with; "Region fill..."
// fills with the left one. One set, owned by the main window for the session.
#include "image/Color.h"

namespace pixtrel {

struct TButtonColors {
  static constexpr TColor kStartLeft = 0xFF00FF;  // magenta
  static constexpr TColor kStartRight = 0xFFFFFF;
  static constexpr TColor kStartMiddle = 0x000000;

  TColor left = kStartLeft;
  TColor right = kStartRight;
  TColor middle = kStartMiddle;
};

}  // namespace pixtrel
