#pragma once
// Handlers of the commands that compute an image from an expression text. The GUI dispatcher
// and pixtrel-cli call the same function.

namespace pixtrel {

class TOperationContext;

// "Update with expression...": every pixel (every plane of a colour image) through the
// parameter "expression", reading "p" and "P(x,y)"; a grey image stays grey, any other becomes
// 24-bit colour.
void UpdateWithExpressionHandler(TOperationContext& context);

}  // namespace pixtrel
