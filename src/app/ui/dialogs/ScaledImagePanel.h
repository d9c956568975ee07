#pragma once
// A picture shown whole, scaled to fit the panel and centred, with marks drawn over it by the
// dialog that owns it. Mouse presses and drags with the left button are reported in image
// pixels, together with the keyboard modifiers (fine positioning).
#include <QImage>
#include <QWidget>
#include <functional>

#include "processing/geometry/PointD.h"

namespace pixtrel {

class TScaledImagePanel : public QWidget {
  Q_OBJECT

public:
  explicit TScaledImagePanel(QWidget* parent = nullptr);

  void SetImage(QImage image);
  // Draws the marks; the painter is set up in panel coordinates.
  void SetOverlay(std::function<void(QPainter&)> overlay) { overlay_ = std::move(overlay); }

  // The scale min(panel height / H, panel width / W) and the conversions it gives.
  double Scale() const;
  QPointF ToPanel(TPointD imagePoint) const;
  TPointD ToImage(QPointF panelPoint) const;

signals:
  void Pressed(double x, double y, Qt::KeyboardModifiers modifiers);
  void Dragged(double x, double y, Qt::KeyboardModifiers modifiers);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

private:
  QPointF Origin() const;

  QImage image_;
  std::function<void(QPainter&)> overlay_;
};

// An X of Size pixels (across) at Centre.
void DrawCross(QPainter& painter, QPointF centre, double size);

}  // namespace pixtrel
