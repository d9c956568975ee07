/*
 * Builds the centred spectrum of the image's luminance once and renders half of it as the display.
 * Pen positions become circles that are erased from both the display and the spectrum and kept for
 * the regions text. Each stroke must begin with PenDown, so that PenMove does not fill in from the
 * previous stroke's last point.
 */
#include "app/operations/dialogs/FrequencyFilterDialogModel.h"

#include <algorithm>
#include <cmath>

#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "processing/restoration/LuminancePlane.h"

namespace pixtrel {

TFrequencyFilterDialogModel::TFrequencyFilterDialogModel(const TLinearBitmap& image) {
  if (image.Width() < 2 || image.Height() < 2) RaiseInvalidBitmapSize();
  const TLuminancePlanes planes(image);
  CenteredSpectrum(planes.Working(), spectrum_);
  // Renders display_ before any pen call; PenMove scales its positions by display_'s size.
  SetViewScale(kDefaultViewScale);
}

void TFrequencyFilterDialogModel::SetViewScale(int32_t scale) { RenderSpectrumHalf(spectrum_, scale, display_); }

void TFrequencyFilterDialogModel::PenDown(double x, double y, int32_t panelWidth, int32_t panelHeight, int32_t radius) {
  modified_ = true;
  hasLastPoint_ = false;
  PenMove(x, y, panelWidth, panelHeight, radius);
}

void TFrequencyFilterDialogModel::PenMove(double x, double y, int32_t panelWidth, int32_t panelHeight, int32_t radius) {
  // Maps panel pixels to display pixels, with the last panel pixel going to the last display
  // column: x = 510 on a 511-wide panel over a 256-wide display gives 255. The max(1, ...) avoids
  // dividing by zero for a one-pixel panel.
  const double cx = x / std::max(1, panelWidth - 1) * (display_.Width() - 1);
  const double cy = y / std::max(1, panelHeight - 1) * (display_.Height() - 1);
  const double distance = hasLastPoint_ ? std::hypot(cx - lastX_, cy - lastY_) : 0;
  if (distance <= 0.9) {
    Stamp(cx, cy, radius);
  } else {
    const double stepX = (lastX_ - cx) / distance;
    const double stepY = (lastY_ - cy) / distance;
    // A gap of 5 gives round(4) + 1 = 5 stamps, at steps 0 to 4 from the current point toward the
    // previous one. The previous point was already stamped by the last call.
    const int32_t stamps = RoundToInt(distance - 1) + 1;
    for (int32_t k = 0; k < stamps; ++k) Stamp(cx + k * stepX, cy + k * stepY, radius);
  }
  hasLastPoint_ = true;
  lastX_ = cx;
  lastY_ = cy;
}

void TFrequencyFilterDialogModel::Stamp(double x, double y, int32_t radius) {
  const int32_t column = RoundToInt(x);
  const int32_t row = RoundToInt(y);
  // The recorded y is the display row plus the display's height. The radius is part of the circle,
  // so the same spot stamped with another pen size is erased again.
  const TSpectrumCircle circle{
      .x = static_cast<double>(column), .y = static_cast<double>(row + display_.Height()), .r = radius};
  // A pen held still or moved back stamps the same disc again: once is enough.
  if (std::find(circles_.begin(), circles_.end(), circle) != circles_.end()) return;
  EraseDisc(display_, column, row, radius);
  EraseMirrored(spectrum_, circle);
  circles_.push_back(circle);
}

}  // namespace pixtrel
