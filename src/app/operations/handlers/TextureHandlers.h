#pragma once
// Handler of "Texture synthesis...": fills the selection (or the area a mask file marks) from the
// rest of the image, or grows a texture from the centre pixel when there is neither.

namespace pixtrel {

class TOperationContext;

// Parameters: "method" (median, average, stocastic, source-match, neighborhood), "texel-size"
// (made odd), "random-match-error" (source match: above 0.1 a random choice among the windows
// within it), "target" (inside or outside of the hole), "mask" (a grey image file whose non-zero
// pixels are the hole, in place of the selection), "source" (an image file searched by source
// match; without one a colour image searches itself), "candidate-budget" and "seed" (of the random
// choices: the same seed gives the same texture, in the preview and in the result). A palette image is
// synthesised in 24-bit colour and becomes a colour image.
void TextureSynthesisHandler(TOperationContext& context);

}  // namespace pixtrel
