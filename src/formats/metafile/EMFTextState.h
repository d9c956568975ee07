#pragma once
// The part of a metafile's drawing state that text uses: the selected font, the colours and
// how text sits on its reference point.
#include <cstdint>
#include <string>

#include "image/Color.h"

namespace pixtrel {

// A logical font as a metafile creates it. Sizes are in logical units.
struct TEMFFont {
  int32_t height = 16;     // negative: the character height; positive: the cell height; 0: a default
  int32_t width = 0;       // average character width; 0 keeps the face's own proportions
  int32_t escapement = 0;  // angle of the baseline, tenths of a degree counter-clockwise
  int32_t orientation = 0;
  int32_t weight = 400;  // 0 means normal
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  uint8_t charset = 0;
  std::string family;  // UTF-8; empty for the default face
};

// Text alignment flags as files store them.
namespace text_align {
constexpr uint32_t kUpdateCurrentPosition = 1;
constexpr uint32_t kRight = 2;
constexpr uint32_t kCentre = 6;
constexpr uint32_t kBottom = 8;
constexpr uint32_t kBaseline = 24;
}  // namespace text_align

struct TEMFTextState {
  TEMFFont font;
  TColor textColor = 0;
  TColor backColor = MakeColor(255, 255, 255);
  bool opaqueBackground = true;  // a device context starts in opaque mode
  uint32_t align = 0;            // left, top, no current position
};

}  // namespace pixtrel
