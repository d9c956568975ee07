/*
 * Resize and repeat handlers. Each drops the undo step when its parameters would leave the image
 * as it is.
 */
#include "app/operations/handlers/ResizeHandlers.h"

#include <string>

#include "app/operations/handlers/OperationContext.h"
#include "base/Exceptions.h"
#include "processing/resize/RepeatImage.h"
#include "processing/resize/ResizeMethods.h"

namespace pixtrel {

void ResizeHandler(TOperationContext& context) {
  TLinearBitmap& image = context.Image();
  const TParameterValues& values = context.Values();
  // A side of 0 or below keeps the present one: width 0 on a 640-pixel-wide image gives 640.
  const auto side = [&](std::string_view name, int32_t present) {
    const int32_t value = values.Integer(name);
    return value > 0 ? value : present;
  };
  const int32_t width = side("width", image.Width()), height = side("height", image.Height());
  const std::string& methodName = values.Text("method");
  const int32_t method = FindResizeMethod(methodName);
  // The method is checked before the sizes are compared, so an unknown name fails even when
  // nothing would change.
  if (method < 0) throw Exception("Invalid value for method: " + methodName);
  if (width == image.Width() && height == image.Height()) {
    context.Discard();
    return;
  }
  ResizeWithMethod(image, width, height, values.Number("gamma"), method);
}

void RepeatHandler(TOperationContext& context) {
  const int32_t countX = context.Values().Integer("repeat-horizontally");
  const int32_t countY = context.Values().Integer("repeat-vertically");
  // With both counts at most 1 there is a single copy (for example 1 x 1), so nothing changes.
  if (countX <= 1 && countY <= 1) {
    context.Discard();
    return;
  }
  RepeatImage(context.Image(), context.Image(), countX, countY);
}

}  // namespace pixtrel
