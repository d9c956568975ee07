#pragma once
// The 16 x 16 grid of a 256-entry palette in "Edit palette": entry i is the 16 x 16 cell at
// column i mod 16, row i div 16; the selected entry has a black frame around a white one.
#include <QWidget>

#include "image/Color.h"

namespace pixtrel {

class TPaletteGrid : public QWidget {
  Q_OBJECT
public:
  static constexpr int kCellSize = 16;
  static constexpr int kCellsPerRow = 16;

  explicit TPaletteGrid(QWidget* parent = nullptr);

  void SetPalette(const TPalette& palette, int32_t selected);
  // The entry under Point, or -1.
  static int32_t EntryAt(QPoint point);
  QSize sizeHint() const override { return {kCellSize * kCellsPerRow, kCellSize * kCellsPerRow}; }

signals:
  void EntryClicked(int32_t index, Qt::MouseButton button);
  void EntryDoubleClicked(int32_t index);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
  TPalette palette_{};
  int32_t selected_ = 0;
};

}  // namespace pixtrel
