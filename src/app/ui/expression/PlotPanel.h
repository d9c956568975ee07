#pragma once
// The graph of a plot window: axes, labels, frame and curve of an expression over Min ... Max,
// drawn anew whenever its size or range changes. The hint under the mouse shows "x; y".
#include <QWidget>

#include "expr/ExpressionPlot.h"

namespace pixtrel {

class TPlotPanel : public QWidget {
  Q_OBJECT
public:
  TPlotPanel(TPlotRequest& request, QWidget* parent = nullptr);

  // The range to draw; nothing is drawn unless Valid and Min < Max.
  void SetRange(bool valid, long double min, long double max);
  // Draws the plot into Painter over Rect (the panel itself, the clipboard and saved images).
  void Draw(QPainter& painter, const QRect& rect);
  // The plot as an image of the panel's size.
  QImage Picture();

protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

private:
  TPlotArea AreaIn(const QRect& rect) const;
  bool Drawable() const { return valid_ && min_ < max_; }

  TPlotRequest& request_;
  bool valid_ = true;
  long double min_ = -10, max_ = 10;
  TPlotYRange lastRange_;
  TPlotArea lastArea_;
};

}  // namespace pixtrel
