#pragma once
// The preview of "Texture synthesis...": the command's handler on a copy of the original, with
// the document's selection as the area to fill, so that the preview is exactly the result.
#include <string_view>
#include <vector>

#include "app/operations/preview/HandlerPreview.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

// Rows name the dialog's numeric parameters; SelectionMask (Indexed8, 255 = selected) is the
// document's selection, or empty when the texture grows from the centre pixel.
TPreviewFilter TextureSynthesisPreviewFilter(std::vector<std::string_view> rows, TLinearBitmap selectionMask);

}  // namespace pixtrel
