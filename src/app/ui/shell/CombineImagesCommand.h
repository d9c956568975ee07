#pragma once
// "Combine images...": the dialog over the open image windows and the new document it makes.
#include <QMdiArea>
#include <optional>

#include "image/LinearBitmap.h"

namespace pixtrel {

// Shows the dialog over the workspace's image windows; on OK the combined image. A combined
// map comes back as its amplitude (linear, over its own range) until map windows exist.
std::optional<TLinearBitmap> RunCombineImagesDialog(const QMdiArea& workspace, QWidget* parent);

}  // namespace pixtrel
