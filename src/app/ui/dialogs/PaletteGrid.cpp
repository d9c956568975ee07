/*
 * Shows a palette as a grid of fixed-size cells and turns mouse presses into entry indices.
 * SetPalette keeps its own copy of the palette and the selected index, then schedules a repaint.
 * paintEvent fills every cell from that copy and frames the selected one. The mouse handlers map
 * the press point through EntryAt before they emit a signal.
 */
#include "app/ui/dialogs/PaletteGrid.h"

#include <QMouseEvent>
#include <QPainter>

#include "formats/ui/ColorChoice.h"

namespace pixtrel {

namespace {

// Entries run left to right, then top to bottom. For example, index 17 with 16 cells of 16 pixels
// is column 1, row 1, so its cell starts at (16, 16).
QRect CellRect(int32_t index) {
  const int size = TPaletteGrid::kCellSize, perRow = TPaletteGrid::kCellsPerRow;
  return {(index % perRow) * size, (index / perRow) * size, size, size};
}

}  // namespace

TPaletteGrid::TPaletteGrid(QWidget* parent) : QWidget(parent) {
  setObjectName("Image1");
  setFixedSize(sizeHint());
}

void TPaletteGrid::SetPalette(const TPalette& palette, int32_t selected) {
  palette_ = palette;
  selected_ = selected;
  update();
}

int32_t TPaletteGrid::EntryAt(QPoint point) {
  const int extent = kCellSize * kCellsPerRow;
  // Points outside the square grid give -1, so the handlers can tell a miss from entry 0.
  if (point.x() < 0 || point.y() < 0 || point.x() >= extent || point.y() >= extent) return -1;
  return (point.y() / kCellSize) * kCellsPerRow + point.x() / kCellSize;
}

void TPaletteGrid::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  for (int32_t i = 0; i < kPaletteEntryCount; ++i)
    painter.fillRect(CellRect(i), QColor(ColorToQRgb(PaletteEntryColor(palette_[static_cast<size_t>(i)]))));
  // The frame is drawn after every cell so that no fill covers it: a black outline on the cell's
  // edge and a white one a pixel inside.
  const QRect cell = CellRect(selected_);
  painter.setPen(Qt::black);
  painter.drawRect(cell.adjusted(0, 0, -1, -1));
  painter.setPen(Qt::white);
  painter.drawRect(cell.adjusted(1, 1, -2, -2));
}

void TPaletteGrid::mousePressEvent(QMouseEvent* event) {
  const int32_t index = EntryAt(event->position().toPoint());
  // A right press is reported even off the grid, with index -1; a left or middle press is reported
  // only on an entry.
  if (index >= 0 || event->button() == Qt::RightButton) emit EntryClicked(index, event->button());
}

void TPaletteGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  const int32_t index = EntryAt(event->position().toPoint());
  if (index >= 0 && event->button() == Qt::LeftButton) emit EntryDoubleClicked(index);
}

}  // namespace pixtrel
