#pragma once
// A panel that shows an image stretched over its whole area (smoothly scaled) and reports the
// left button's presses and drags in panel coordinates: the spectrum view of the frequency filter.
#include <QImage>
#include <QWidget>

namespace pixtrel {

class TSpectrumPanel : public QWidget {
  Q_OBJECT

public:
  explicit TSpectrumPanel(QWidget* parent = nullptr);
  void SetImage(QImage image);

signals:
  void Pressed(double x, double y);
  void Dragged(double x, double y);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

private:
  QImage image_;
};

}  // namespace pixtrel
