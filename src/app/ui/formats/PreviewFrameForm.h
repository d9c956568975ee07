#pragma once
// TFormFrame: the open dialog's large view of a preview, a resizable tool window that shows the
// image as large as fits, centred, and closes on Escape or a click.
#include <QDialog>
#include <QImage>

namespace pixtrel {

class TFormFrame : public QDialog {
  Q_OBJECT
public:
  // image is shown at its own size where the screen has room, else reduced to the room.
  TFormFrame(const QImage& image, const QString& title, QWidget* parent);

  // Where the image is drawn in a client area of the given size: as large as fits, centred.
  static QRect ImageRect(const QSize& imageSize, const QSize& clientSize);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  QImage image_;
};

}  // namespace pixtrel
