#include "app/operations/handlers/ResizeHandlers.h"

#include <string>

#include "app/operations/handlers/OperationContext.h"
#include "base/Exceptions.h"
#include "processing/resize/RepeatImage.h"
#include "processing/resize/ResizeMethods.h"

namespace pixtrel {

void ResizeHandler(TOperationContext& context) {
  TLinearBitmap& image = context.Image();
  const auto side = [&](size_t i, int32_t present) {
    const int32_t value = static_cast<int32_t>(context.Values().Number(i));
    return value > 0 ? value : present;
  };
  const int32_t width = side(0, image.Width()), height = side(1, image.Height());
  const std::string& methodName = context.Values().Text(2);
  const int32_t method = FindResizeMethod(methodName);
  if (method < 0) throw Exception("Invalid value for method: " + methodName);
  if (width == image.Width() && height == image.Height()) {
    context.Discard();
    return;
  }
  ResizeWithMethod(image, width, height, context.Values().Number(3), method);
}

void RepeatHandler(TOperationContext& context) {
  const int32_t countX = static_cast<int32_t>(context.Values().Number(0));
  const int32_t countY = static_cast<int32_t>(context.Values().Number(1));
  if (countX <= 1 && countY <= 1) {
    context.Discard();
    return;
  }
  RepeatImage(context.Image(), context.Image(), countX, countY);
}

}  // namespace pixtrel
