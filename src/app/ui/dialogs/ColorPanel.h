#pragma once
// A panel that shows a colour with its hexadecimal value; a click opens the colour dialog.
#include <QLabel>

#include "image/Color.h"

namespace pixtrel {

class TColorPanel : public QLabel {
  Q_OBJECT

public:
  explicit TColorPanel(TColor color, QWidget* parent = nullptr);

  TColor Color() const { return color_; }
  void SetColor(TColor color);

signals:
  // The user chose a new colour in the colour dialog.
  void ColorChosen(TColor color);

protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  TColor color_;
};

}  // namespace pixtrel
