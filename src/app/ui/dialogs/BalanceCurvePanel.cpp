/*
 * Draws the 256 x 256 curve panel and turns mouse input into level signals. The paint order is:
 * channel histograms as vertical bars from the bottom, a dotted quarter grid, the three lookup
 * tables as polylines, and the control points as small squares. Each setter copies its data and
 * calls update, so paintEvent always works from the latest stored arrays. Mouse positions are
 * clamped to 0 to 255 and y is flipped, so the signals carry the input level as x and the output
 * level as y.
 */
#include "app/ui/dialogs/BalanceCurvePanel.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace pixtrel {

namespace {

constexpr int kSize = 256;
// Histogram pens per channel; drawn with a multiplying mode so overlapping bins mix.
const std::array<QColor, 3> kHistogramPens{QColor(0xFF, 0x90, 0x90), QColor(0x90, 0xFF, 0x90),
                                           QColor(0x90, 0x90, 0xFF)};

// Positions are clamped so that drags past the widget's edge still report an edge level: x = -7
// gives 0 and x = 300 gives 255.
int Level(int coordinate) { return std::clamp(coordinate, 0, kSize - 1); }

}  // namespace

TBalanceCurvePanel::TBalanceCurvePanel(QWidget* parent) : QWidget(parent) {
  setFixedSize(kSize, kSize);
  setObjectName("HistogramPanel");
  // Starting from identity tables makes the panel draw diagonals before SetCurves is first called.
  for (TLut& table : tables_) IdentityMap(table);
}

void TBalanceCurvePanel::SetHistograms(const std::array<THistogram, 3>& histograms,
                                       const std::array<uint64_t, 3>& scales, const std::array<bool, 3>& shown) {
  histograms_ = histograms;
  scales_ = scales;
  shown_ = shown;
  update();
}

void TBalanceCurvePanel::SetCurves(const std::array<TLut, 3>& tables, const std::array<QColor, 3>& colors) {
  tables_ = tables;
  colors_ = colors;
  update();
}

void TBalanceCurvePanel::SetPoints(const std::vector<TControlPoint>& points) {
  points_ = points;
  update();
}

void TBalanceCurvePanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  painter.setCompositionMode(QPainter::CompositionMode_Multiply);
  for (size_t channel = 0; channel < 3; ++channel) {
    // A zero scale is skipped because it would divide by zero below.
    if (!shown_[channel] || scales_[channel] == 0) continue;
    painter.setPen(kHistogramPens[channel]);
    for (int level = 0; level < kSize; ++level) {
      // Each bin is scaled so that the scale's count reaches full height. A bin of 500 with a
      // scale of 1000 gives 127.5, which rounds to 128, so the bar runs from y 255 up to y 127;
      // bins above the scale are capped at full height.
      const double height = double(histograms_[channel].Bins[size_t(level)]) * 255 / double(scales_[channel]);
      const int top = 255 - std::min(255, int(height + 0.5));
      // Bins that round to zero height draw nothing.
      if (top < 255) painter.drawLine(level, 255, level, top);
    }
  }
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.setPen(QPen(QColor(0xD0, 0xD0, 0xD0), 1, Qt::DotLine));
  // The vertical and horizontal lines divide the panel into quarters.
  for (int at : {63, 127, 191}) painter.drawLine(at, 0, at, 255);
  for (int at : {64, 128, 192}) painter.drawLine(0, at, 255, at);
  for (size_t channel = 0; channel < 3; ++channel) {
    painter.setPen(colors_[channel]);
    // Table outputs are flipped so that level 255 is at the top; consecutive levels are joined
    // into one polyline per channel.
    for (int level = 1; level < kSize; ++level)
      painter.drawLine(level - 1, 255 - tables_[channel][size_t(level) - 1], level,
                       255 - tables_[channel][size_t(level)]);
  }
  painter.setPen(Qt::black);
  // Each point's y is flipped like the curves, and the square is centred on the point.
  for (const TControlPoint& point : points_) painter.drawRect(point.X - 2, 255 - point.Y - 2, 4, 4);
}

void TBalanceCurvePanel::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  // A right press asks to delete at that spot, a left press presses there; other buttons are
  // ignored.
  if (event->button() == Qt::RightButton)
    emit DeleteRequested(Level(at.x()), 255 - Level(at.y()));
  else if (event->button() == Qt::LeftButton)
    emit Pressed(Level(at.x()), 255 - Level(at.y()));
}

void TBalanceCurvePanel::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  emit Hovered(Level(at.x()), 255 - Level(at.y()));
  // Hovered is sent on every move; Dragged is sent only while the left button is held.
  if (!(event->buttons() & Qt::LeftButton)) return;
  emit Dragged(Level(at.x()), 255 - Level(at.y()));
}

}  // namespace pixtrel
