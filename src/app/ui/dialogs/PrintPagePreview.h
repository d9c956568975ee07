#pragma once
// The page of the "Print" dialog: the physical page in white, kept at its aspect and as large as
// the widget allows, the printable area as a silver frame and the image as a navy rectangle
// labelled with its printed size. Dragging the image moves it; dragging elsewhere on the page
// scales it (one percent per screen pixel, right and down grow).
#include <QWidget>

#include "app/print/PrintLayout.h"

namespace pixtrel {

class TPrintPagePreview : public QWidget {
  Q_OBJECT

public:
  explicit TPrintPagePreview(QWidget* parent = nullptr);

  void SetLayout(const TPrinterMetrics& printer, const TPrintPlacement& placement, TPrintedSize printed);
  // The image rectangle in widget coordinates (for tests and hit testing).
  QRectF ImageRect() const;

signals:
  // A new position in printer pixels, relative to the printable area.
  void Moved(int64_t posX, int64_t posY);
  void ScaleDragged(double scalePercent);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  enum class TDrag { None, Move, Scale };
  // Screen pixels per printer pixel, horizontally and vertically.
  double ScaleX() const;
  double ScaleY() const;
  QRectF PageRect() const;

  TPrinterMetrics printer_;
  TPrintPlacement placement_;
  TPrintedSize printed_;
  TDrag drag_ = TDrag::None;
  QPointF pressPoint_;
  QRectF pressImageRect_;
  double pressScale_ = 100;
};

}  // namespace pixtrel
