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
  const double degrees = context.Values().Number(0);
  const double background = context.Values().Number(1);
  const double gamma = context.Values().Number(2);
  const TColor color = background < 0 ? DominantColor(image) : static_cast<TColor>(background);
  RotateBitmap(image, color, gamma, degrees / 180 * std::numbers::pi);
}

void DeskewHandler(TOperationContext& context) {
  const auto background = static_cast<int64_t>(context.Values().Number(0));
  DeskewBitmap(context.Image(), background, context.Values().Number(1));
}

void ResizeCanvasHandler(TOperationContext& context) {
  TLinearBitmap& image = context.Image();
  const auto number = [&](size_t i) { return static_cast<int32_t>(context.Values().Number(i)); };
  const int32_t width = number(0) > 0 ? number(0) : image.Width();
  const int32_t height = number(1) > 0 ? number(1) : image.Height();
  const int32_t anchor = number(2);
  const auto offset = [](int32_t column, int32_t grown) { return column == 0 ? 0 : column == 1 ? grown / 2 : grown; };
  TColor background = static_cast<TColor>(context.Values().Number(3));
  // The canvas fills an 8-bit image with the grey level of the colour, which for (i, i, i) is
  // index i: a colour palette gets its entry nearest to the background that way.
  if (image.PixelFormat() == TPixelFormat::Indexed8 && !image.IsGrayScale()) {
    const uint8_t index = NearestPaletteIndex(image, background);
    background = MakeColor(index, index, index);
  }
  image.ResizeCanvas(width, height, offset(anchor % 3, width - image.Width()),
                     offset(anchor / 3, height - image.Height()), background);
}

}  // namespace pixtrel
