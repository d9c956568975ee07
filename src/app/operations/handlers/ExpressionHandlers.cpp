/*
 * Transforms the context's image in place by the "expression" text, then updates the kind the
 * dispatcher will store.
 */
#include "app/operations/handlers/ExpressionHandlers.h"

#include "app/operations/handlers/ImageKind.h"
#include "app/operations/handlers/OperationContext.h"
#include "processing/expression/ImageExpressions.h"

namespace pixtrel {

void UpdateWithExpressionHandler(TOperationContext& context) {
  TransformBitmapByExpression(context.Image(), context.Values().Text("expression"));
  // An Indexed8 result keeps its kind; any other format becomes kind 3.
  if (context.Image().PixelFormat() != TPixelFormat::Indexed8) context.SetKind(kKindColorImage);
}

}  // namespace pixtrel
