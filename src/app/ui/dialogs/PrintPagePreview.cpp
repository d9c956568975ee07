/*
 * Draws the page layout handed to it by SetLayout and turns mouse drags back into placement
 * requests without changing its own copy. The dialog answers Moved or ScaleDragged by recomputing
 * the placement and calling SetLayout again. PageRect fits the page into the widget. ScaleX and
 * ScaleY derive screen pixels per printer pixel from that rectangle, and ImageRect places the
 * image by adding the printable offset to its position.
 */
#include "app/ui/dialogs/PrintPagePreview.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace pixtrel {

namespace {
constexpr double kMargin = 8;  // screen pixels around the page
}

TPrintPagePreview::TPrintPagePreview(QWidget* parent) : QWidget(parent) {
  setToolTip("Drag to scale image");
  setMouseTracking(true);
  setMinimumSize(200, 200);
}

void TPrintPagePreview::SetLayout(const TPrinterMetrics& printer, const TPrintPlacement& placement,
                                  TPrintedSize printed) {
  printer_ = printer;
  placement_ = placement;
  printed_ = printed;
  update();
}

QRectF TPrintPagePreview::PageRect() const {
  // The page's aspect in inches, so a printer with unequal resolutions still shows its paper's shape.
  const double widthInches = static_cast<double>(printer_.pageWidth) / printer_.dpiX;
  const double heightInches = static_cast<double>(printer_.pageHeight) / printer_.dpiY;
  // The negated tests catch zero, negative and NaN sizes, such as before any metrics arrive; the
  // page is then empty.
  if (!(widthInches > 0) || !(heightInches > 0)) return {};
  // The smaller fit keeps the aspect. An 8.5 x 11 inch page in a 416 x 416 widget gets min(400 /
  // 8.5, 400 / 11), about 36.4 screen pixels per inch, so it is height-bound.
  const double room = std::min((width() - 2 * kMargin) / widthInches, (height() - 2 * kMargin) / heightInches);
  const double w = widthInches * room, h = heightInches * room;
  return {(width() - w) / 2, (height() - h) / 2, w, h};
}

double TPrintPagePreview::ScaleX() const {
  return printer_.pageWidth > 0 ? PageRect().width() / static_cast<double>(printer_.pageWidth) : 0;
}
double TPrintPagePreview::ScaleY() const {
  return printer_.pageHeight > 0 ? PageRect().height() / static_cast<double>(printer_.pageHeight) : 0;
}

QRectF TPrintPagePreview::ImageRect() const {
  const QRectF page = PageRect();
  // The placement counts from the printable corner but the page rectangle starts at the paper's
  // corner, so the offset is added before scaling.
  return {page.left() + static_cast<double>(placement_.posX + printer_.offsetX) * ScaleX(),
          page.top() + static_cast<double>(placement_.posY + printer_.offsetY) * ScaleY(),
          static_cast<double>(printed_.width) * ScaleX(), static_cast<double>(printed_.height) * ScaleY()};
}

void TPrintPagePreview::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRectF page = PageRect();
  painter.fillRect(page, Qt::white);
  painter.setPen(QColor(192, 192, 192));
  painter.drawRect(QRectF(page.left() + static_cast<double>(printer_.offsetX) * ScaleX(),
                          page.top() + static_cast<double>(printer_.offsetY) * ScaleY(),
                          static_cast<double>(printer_.printableWidth) * ScaleX(),
                          static_cast<double>(printer_.printableHeight) * ScaleY()));
  // Clipped to the page so that an image moved or scaled past the paper paints nothing outside it.
  painter.setClipRect(page);
  const QRectF image = ImageRect();
  painter.fillRect(image, QColor(0, 0, 128));
  const QString label = QString::fromStdString(PrintedSizeLabel(printer_, printed_));
  const QFontMetricsF metrics(font());
  // The label goes inside only when both its width and its height fit.
  if (metrics.horizontalAdvance(label) < image.width() && metrics.height() < image.height()) {
    painter.setPen(Qt::white);
    painter.drawText(image, Qt::AlignCenter, label);
  } else {  // too small to hold its label: the label goes below it
    painter.setPen(QColor(0, 0, 128));
    painter.drawText(QRectF(image.center().x() - page.width() / 2, image.bottom() + 2, page.width(), metrics.height()),
                     Qt::AlignCenter, label);
  }
}

void TPrintPagePreview::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  pressPoint_ = event->position();
  pressImageRect_ = ImageRect();
  pressScale_ = placement_.scalePercent;
  // A press inside the image starts a move and anywhere else a scale. The rectangle and the scale
  // at the press are kept, so each move event is measured from the press rather than added up.
  drag_ = pressImageRect_.contains(pressPoint_) ? TDrag::Move : TDrag::Scale;
}

void TPrintPagePreview::mouseMoveEvent(QMouseEvent* event) {
  const bool overImage = ImageRect().contains(event->position());
  setToolTip(overImage ? "Drag to move image" : "Drag to scale image");
  // The tooltip follows the pointer because mouse tracking is on. Without a drag, or without a
  // page to map to, nothing is emitted, which also keeps the divisions below away from zero.
  if (drag_ == TDrag::None || ScaleX() <= 0 || ScaleY() <= 0) return;
  const QPointF moved = event->position() - pressPoint_;
  if (drag_ == TDrag::Scale) {
    // Right and down both add: 30 pixels right and 10 up give the pressed scale plus 20.
    emit ScaleDragged(pressScale_ + moved.x() + moved.y());
    return;
  }
  const QRectF page = PageRect();
  // The dragged corner is taken relative to the page, converted to printer pixels, then made
  // relative to the printable area by subtracting the offset.
  const QPointF corner = pressImageRect_.topLeft() + moved - page.topLeft();
  emit Moved(std::llround(corner.x() / ScaleX()) - printer_.offsetX,
             std::llround(corner.y() / ScaleY()) - printer_.offsetY);
}

void TPrintPagePreview::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) drag_ = TDrag::None;
  QWidget::mouseReleaseEvent(event);
}

}  // namespace pixtrel
