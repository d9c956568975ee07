/*
 * A label that shows a colour. A left-button release opens the colour picker on a copy of the
 * colour; only a confirmed pick stores the colour and emits ColorChosen, while other buttons go to
 * QLabel's handling.
 */
#include "app/ui/dialogs/ColorPanel.h"

#include <QMouseEvent>

#include "formats/ui/ColorChoice.h"

namespace pixtrel {

TColorPanel::TColorPanel(TColor color, QWidget* parent) : QLabel(parent), color_(color) {
  setAlignment(Qt::AlignCenter);
  setMinimumSize(64, 24);
  setCursor(Qt::PointingHandCursor);
  ShowColorOnPanel(*this, color_);
}

void TColorPanel::SetColor(TColor color) {
  color_ = color;
  ShowColorOnPanel(*this, color_);
}

void TColorPanel::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QLabel::mouseReleaseEvent(event);
  TColor color = color_;
  if (!PickColor(color, this)) return;
  SetColor(color);
  emit ColorChosen(color);
}

}  // namespace pixtrel
