/*
 * Shows an image scaled uniformly to fit the panel and centred. It converts between image and
 * panel coordinates with the same scale and origin that painting uses. Left-button presses and
 * drags are turned into image coordinates and emitted with the modifiers. The owner's overlay
 * callback draws on top after the image.
 */
#include "app/ui/dialogs/ScaledImagePanel.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace pixtrel {

TScaledImagePanel::TScaledImagePanel(QWidget* parent) : QWidget(parent) { setMinimumSize(200, 150); }

void TScaledImagePanel::SetImage(QImage image) {
  image_ = std::move(image);
  update();
}

double TScaledImagePanel::Scale() const {
  if (image_.isNull()) return 1;
  // The smaller ratio makes both sides fit; e.g. a 400×100 image in a 200×150 panel gives min(1.5,
  // 0.5) = 0.5.
  return std::min(static_cast<double>(height()) / image_.height(), static_cast<double>(width()) / image_.width());
}

QPointF TScaledImagePanel::Origin() const {
  const double scale = Scale();
  // Centres the scaled image; in the example above the image is drawn 200×50, so the origin is (0,
  // 50).
  return {(width() - image_.width() * scale) / 2, (height() - image_.height() * scale) / 2};
}

QPointF TScaledImagePanel::ToPanel(TPointD imagePoint) const {
  const double scale = Scale();
  // The +0.5 maps a pixel index to its centre; at scale 0.5, pixel (0, 0) lands at the origin plus
  // (0.25, 0.25).
  return Origin() + QPointF((imagePoint.x + 0.5) * scale, (imagePoint.y + 0.5) * scale);
}

TPointD TScaledImagePanel::ToImage(QPointF panelPoint) const {
  const double scale = Scale();
  const QPointF local = panelPoint - Origin();
  // Inverse of ToPanel. The result is fractional and lies outside the image for points in the
  // margins.
  return {local.x() / scale - 0.5, local.y() / scale - 0.5};
}

void TScaledImagePanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  if (image_.isNull()) return;
  const double scale = Scale();
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRectF(Origin(), QSizeF(image_.width() * scale, image_.height() * scale)), image_);
  if (overlay_) overlay_(painter);
}

void TScaledImagePanel::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || image_.isNull()) return;
  const TPointD p = ToImage(event->position());
  emit Pressed(p.x, p.y, event->modifiers());
}

void TScaledImagePanel::mouseMoveEvent(QMouseEvent* event) {
  // buttons() holds the buttons down during the move, so only moves with the left button held are
  // reported.
  if (!(event->buttons() & Qt::LeftButton) || image_.isNull()) return;
  const TPointD p = ToImage(event->position());
  emit Dragged(p.x, p.y, event->modifiers());
}

void DrawCross(QPainter& painter, QPointF centre, double size) {
  const double half = size / 2;
  painter.drawLine(centre + QPointF(-half, -half), centre + QPointF(half, half));
  painter.drawLine(centre + QPointF(-half, half), centre + QPointF(half, -half));
}

}  // namespace pixtrel
