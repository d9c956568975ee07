#pragma once
// "Combine images...": the dialog over the open image windows and the new document it makes.
#include <QMdiArea>
#include <optional>

#include "processing/combine/CombineImages.h"

namespace pixtrel {

// Shows the dialog over the workspace's image windows; on OK the combined image, or the complex
// map of "Make map".
std::optional<TCombineResult> RunCombineImagesDialog(const QMdiArea& workspace, QWidget* parent);

}  // namespace pixtrel
