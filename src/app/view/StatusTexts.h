#pragma once
// The texts a document window shows in its caption and in the status bar panels: panel 0 the
// selection, panel 1 the position and value under the mouse, panel 2 the image size.
#include <cstdint>
#include <string>

#include "app/operations/handlers/OperationDocument.h"
#include "app/view/ViewGeometry.h"

namespace pixtrel {

class TLinearBitmap;

// "Grayscale", "256 colors" or "24 bit" for image kinds 1, 2, 3; empty for any other kind.
std::string KindText(uint8_t kind);

// File name without its folder + " [z:1] " or " [1:k] " + the kind text.
std::string WindowCaption(const std::string& fileName, int32_t zoom, uint8_t kind);

// "g:" + grey value for kind 1, "r:R g:G b:B" of the pixel's colour for kinds 2 and 3; empty
// outside the image or for any other kind.
std::string PixelText(const TLinearBitmap& image, uint8_t kind, TViewPoint point);

// Panel 0: for a rectangle "(L,T) -> (R,B)    W x H    W/H=0.00    Diagonal: len=0.0; ang=0.0°",
// where the angle is that of the drag from (Left, Top) to (Right, Bottom) with y upwards; empty
// without a rectangle.
std::string SelectionStatusText(const TSelectionRect& selection);

// Panel 1: "X;Y" + "   " + the pixel text when the point lies inside the image, else empty.
std::string PositionStatusText(const TLinearBitmap& image, uint8_t kind, TViewPoint point);

// Panel 2: "W x H".
std::string SizeStatusText(int32_t width, int32_t height);

}  // namespace pixtrel
