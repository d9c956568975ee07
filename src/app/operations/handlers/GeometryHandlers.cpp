/*
 * Maps the geometric commands onto bitmap operations on the context's image. The exact turns call
 * one function each. Rotation, deskew and canvas resizing first read the angle, background, gamma
 * and size from the values. Canvas resizing also turns the anchor position into x and y offsets
 * and changes the background colour for a colour-palette image.
 */
#include "app/operations/handlers/GeometryHandlers.h"

#include <numbers>

#include "app/operations/handlers/OperationContext.h"
#include "image/Color.h"
#include "image/QuarterTurns.h"
#include "processing/geometry/BitmapRotate.h"
#include "processing/geometry/Deskew.h"
#include "processing/geometry/DominantColor.h"

namespace pixtrel {

void FlipHandler(TOperationContext& context) { FlipBitmap(context.Image()); }
void MirrorHandler(TOperationContext& context) { MirrorBitmap(context.Image()); }
void RotateLeftHandler(TOperationContext& context) { RotateLeft90(context.Image()); }
void RotateRightHandler(TOperationContext& context) { RotateRight90(context.Image()); }
void Rotate180Handler(TOperationContext& context) { Rotate180(context.Image()); }

void RotateHandler(TOperationContext& context) {
  TLinearBitmap& image = context.Image();
  const TParameterValues& values = context.Values();
  const int32_t background = values.Integer("background");
  // A negative "background" picks the image's dominant colour; otherwise the integer is used as a
  // TColor as it stands.
  const TColor color = background < 0 ? DominantColor(image) : static_cast<TColor>(background);
  // Degrees become radians here: 90 gives 90 / 180 * pi, about 1.5708.
  RotateBitmap(image, color, values.Number("gamma"), values.Number("angle") / 180 * std::numbers::pi);
}

void DeskewHandler(TOperationContext& context) {
  DeskewBitmap(context.Image(), context.Values().Integer("background"), context.Values().Number("gamma"));
}

void ResizeCanvasHandler(TOperationContext& context) {
  TLinearBitmap& image = context.Image();
  const TParameterValues& values = context.Values();
  // A width or height of zero or less keeps the image's current size on that axis.
  const int32_t width = values.Integer("width") > 0 ? values.Integer("width") : image.Width();
  const int32_t height = values.Integer("height") > 0 ? values.Integer("height") : image.Height();
  const int32_t anchor = values.Integer("position");
  // Gives the image's offset along one axis: position 0 puts it at 0, 1 centres it and 2 puts it
  // at the far end. Example: a 100-wide image on a 300-wide canvas has grown = 200, so position 1
  // gives 100. A smaller canvas makes grown negative.
  const auto offset = [](int32_t column, int32_t grown) { return column == 0 ? 0 : column == 1 ? grown / 2 : grown; };
  TColor background = static_cast<TColor>(values.Integer("background"));
  // The canvas fills an 8-bit image with the grey level of the colour, which for (i, i, i) is
  // index i: a colour palette gets its entry nearest to the background that way.
  if (image.PixelFormat() == TPixelFormat::Indexed8 && !image.IsGrayScale()) {
    const uint8_t index = NearestPaletteIndex(image, background);
    background = MakeColor(index, index, index);
  }
  // anchor % 3 is the column and anchor / 3 the row of a 3 x 3 grid. Position 5 gives column 2 and
  // row 1, so the image sits at the right edge, centred vertically.
  image.ResizeCanvas(width, height, offset(anchor % 3, width - image.Width()),
                     offset(anchor / 3, height - image.Height()), background);
}

}  // namespace pixtrel
