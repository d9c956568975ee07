/*
 * Shows one image in a modal, resizable tool dialog. The constructor sizes the window to the
 * image, reduced to nine tenths of the screen's free area when it is larger. showEvent refits that
 * size to what the window manager gave and centres the window over its parent's top-level window.
 * paintEvent draws the image into ImageRect, and any mouse press closes the dialog by accepting
 * it.
 */
#include "app/ui/formats/PreviewFrameForm.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

namespace pixtrel {

TFormFrame::TFormFrame(const QImage& image, const QString& title, QWidget* parent)
    : QDialog(parent, Qt::Tool), image_(image) {
  setObjectName("FormFrame");
  setWindowTitle(title);
  setModal(true);
  setSizeGripEnabled(true);
  QSize size = image_.size();
  // Without a parent the primary screen limits the size; with no screen at all the image's own
  // size is kept.
  const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
  if (screen != nullptr) {
    // Example: a free area of 1920×1080 gives a room of 1728×972, and a 4000×3000 image is then
    // scaled to 1296×972, height-limited.
    const QSize room = screen->availableGeometry().size() * 9 / 10;
    if (size.width() > room.width() || size.height() > room.height()) size.scale(room, Qt::KeepAspectRatio);
  }
  // The window is at least 1×1 even for a null image.
  resize(size.expandedTo(QSize(1, 1)));
}

QRect TFormFrame::ImageRect(const QSize& imageSize, const QSize& clientSize) {
  if (imageSize.isEmpty() || clientSize.isEmpty()) return {};
  const QSize fitted = imageSize.scaled(clientSize, Qt::KeepAspectRatio);
  // Example: a 200×100 image in a 400×400 client area fits to 400×200 and is placed at (0, 100).
  return QRect(QPoint((clientSize.width() - fitted.width()) / 2, (clientSize.height() - fitted.height()) / 2), fitted);
}

void TFormFrame::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The window manager may have given another size: keep the image's aspect within it.
  if (!image_.isNull()) resize(image_.size().scaled(size(), Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
  // Centred on the parent's top-level window, not on the parent widget itself.
  if (parentWidget() != nullptr) move(parentWidget()->window()->geometry().center() - rect().center());
}

void TFormFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect target = ImageRect(image_.size(), size());
  painter.fillRect(rect(), palette().window());
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // An empty image or client area gives an empty rect, and only the background is filled.
  if (!target.isEmpty()) painter.drawImage(target, image_);
}

void TFormFrame::mousePressEvent(QMouseEvent*) { accept(); }

}  // namespace pixtrel
