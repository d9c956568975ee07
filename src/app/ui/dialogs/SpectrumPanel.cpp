/*
 * A crosshair-cursor widget that draws its image stretched smoothly over its whole rectangle. It
 * emits Pressed and Dragged with the cursor position in panel coordinates while the left button is
 * used.
 */
#include "app/ui/dialogs/SpectrumPanel.h"

#include <QMouseEvent>
#include <QPainter>

namespace pixtrel {

TSpectrumPanel::TSpectrumPanel(QWidget* parent) : QWidget(parent) {
  setCursor(Qt::CrossCursor);
  setMinimumSize(256, 128);
}

void TSpectrumPanel::SetImage(QImage image) {
  image_ = std::move(image);
  update();
}

void TSpectrumPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  if (!image_.isNull()) painter.drawImage(rect(), image_);
}

void TSpectrumPanel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit Pressed(event->position().x(), event->position().y());
}

void TSpectrumPanel::mouseMoveEvent(QMouseEvent* event) {
  // During a move, buttons() gives the buttons held down; button() is only meaningful for presses.
  if (event->buttons() & Qt::LeftButton) emit Dragged(event->position().x(), event->position().y());
}

}  // namespace pixtrel
