/*
 * Implements the panel that draws the graph of a plot request's expression between the range set
 * by SetRange. Draw serves both paintEvent and Picture, so the screen, the clipboard and saved
 * files show the same graph. It samples the expression once per pixel column, fits the y range to
 * the samples, and draws labels, dashed zero axes, a frame and the curve as polylines. The area
 * and y range of the last drawing are stored, so mouse moves can turn the pointer position back
 * into x and y values for a tooltip.
 */
#include "app/ui/expression/PlotPanel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "app/ui/shell/QtText.h"

namespace pixtrel {

namespace {

QString Label(long double value) { return ToQt(PlotLabel(value)); }

}  // namespace

// A palette with a white Window colour plus auto fill gives the widget a white background.
TPlotPanel::TPlotPanel(TPlotRequest& request, QWidget* parent) : QWidget(parent), request_(request) {
  setObjectName("PlotPanel");
  // Mouse tracking delivers moves without a pressed button, so the coordinate tooltip follows the
  // pointer.
  setMouseTracking(true);
  setMinimumSize(200, 150);
  setAutoFillBackground(true);
  QPalette colors = palette();
  colors.setColor(QPalette::Window, Qt::white);
  setPalette(colors);
}

// An invalid range is stored too; Drawable then decides whether anything is drawn.
void TPlotPanel::SetRange(bool valid, long double min, long double max) {
  valid_ = valid;
  min_ = min;
  max_ = max;
  update();
}

// Room below for the x labels (1.5 text heights) and on the left for the y labels.
TPlotArea TPlotPanel::AreaIn(const QRect& rect) const {
  const QFontMetrics metrics = fontMetrics();
  // The left margin for the y labels is as wide as eleven 'A' characters in the panel's font.
  const int32_t left = rect.left() + metrics.horizontalAdvance("AAAAAAAAAAA");
  const int32_t top = rect.top() + 1;
  // For a 300 by 200 rect at the origin with a text height of 16, the area ends at row 200 - 1 -
  // 24 = 175.
  const int32_t bottom = rect.top() + rect.height() - 1 - metrics.height() * 3 / 2;
  return {left, top, std::max(0, rect.left() + rect.width() - left), bottom};
}

void TPlotPanel::Draw(QPainter& painter, const QRect& rect) {
  painter.fillRect(rect, Qt::white);
  // When Drawable is false the panel stays plain white.
  if (!Drawable()) return;
  const TPlotArea area = AreaIn(rect);
  // Areas narrower or lower than 2 pixels draw only the white background and labels are skipped.
  if (area.width < 2 || area.Height() < 2) return;
  const std::vector<TPlotSample> samples =
      SamplePlot(request_.expression, request_.table, request_.variable, min_, max_, area.width);
  const TPlotYRange range = PlotYRange(samples);
  // Stored so that mouseMoveEvent maps positions with the same area and y range as this drawing.
  lastRange_ = range;
  lastArea_ = area;
  const QRect frame(area.left, area.top, area.width - 1, area.Height() - 1);
  const int32_t textHeight = painter.fontMetrics().height();
  painter.setPen(Qt::black);
  // x labels below the area, y labels in the left margin.
  const QRect below(area.left, area.bottom, area.width, textHeight);
  painter.drawText(below, Qt::AlignLeft | Qt::AlignTop, Label(min_));
  painter.drawText(below, Qt::AlignRight | Qt::AlignTop, Label(max_));
  const QRect margin(rect.left(), area.top, area.left - rect.left() - 2, area.Height());
  painter.drawText(margin, Qt::AlignRight | Qt::AlignTop, Label(range.max));
  painter.drawText(margin, Qt::AlignRight | Qt::AlignBottom, Label(range.min));
  painter.setPen(QPen(Qt::gray, 0, Qt::DashLine));
  if (min_ <= 0 && max_ >= 0) {
    // For min -1, max 3 and an area 401 wide, the axis column is left + 1/4 × 400 = left + 100.
    const int32_t column = area.left + static_cast<int32_t>((0 - min_) / (max_ - min_) * (area.width - 1));
    painter.drawLine(column, area.top, column, area.bottom - 1);
    const QRect zero(column - 20, area.bottom, 40, textHeight);
    // The "0" label is drawn only when it is more than 40 pixels clear of both end labels.
    if (zero.left() > below.left() + 40 && zero.right() < below.right() - 40)
      painter.drawText(zero, Qt::AlignCenter, "0");
  }
  if (range.min <= 0 && range.max >= 0) {
    const int32_t row = PlotRow(0, range, area);
    painter.drawLine(area.left, row, area.left + area.width - 1, row);
    // The y "0" label is drawn only when a text height is left clear of the top and bottom labels.
    if (row - textHeight > area.top + textHeight && row + textHeight < area.bottom - textHeight)
      painter.drawText(QRect(margin.left(), row - textHeight / 2, margin.width(), textHeight),
                       Qt::AlignRight | Qt::AlignVCenter, "0");
  }
  painter.setPen(Qt::black);
  painter.drawRect(frame);
  // The clip covers the full area, so curve points outside the y range are cut off at the frame.
  painter.setClipRect(frame.adjusted(0, 0, 1, 1));
  painter.setPen(QPen(Qt::blue, 0));
  for (const std::vector<TPlotPoint>& line : PlotPolylines(samples, range, area)) {
    // A line of one sample is drawn as a single point.
    if (line.size() == 1) {
      painter.drawPoint(line[0].x, line[0].y);
      continue;
    }
    QPolygon polygon;
    for (const TPlotPoint& point : line) polygon << QPoint(point.x, point.y);
    painter.drawPolyline(polygon);
  }
}

QImage TPlotPanel::Picture() {
  // The new image is not filled here; Draw's white fill covers it. Rendering with the widget's
  // font gives the same label sizes as on screen.
  QImage image(size(), QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setFont(font());
  Draw(painter, image.rect());
  return image;
}

void TPlotPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Draw(painter, rect());
}

void TPlotPanel::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const TPlotArea& area = lastArea_;
  // Positions are checked against the area of the last drawing; nothing shows while the panel is
  // blank.
  const bool inside = Drawable() && at.x() >= area.left && at.x() < area.left + area.width && at.y() >= area.top &&
                      at.y() < area.bottom;
  if (!inside) {
    QToolTip::hideText();
    // Clearing the widget's tooltip keeps a hover from showing the last coordinates outside the
    // area.
    setToolTip(QString());
    return;
  }
  const QString hint =
      Label(PlotXAtColumn(at.x(), min_, max_, area)) + "; " + Label(PlotYAtRow(at.y(), lastRange_, area));
  setToolTip(hint);
  QToolTip::showText(event->globalPosition().toPoint(), hint, this);
}

}  // namespace pixtrel
