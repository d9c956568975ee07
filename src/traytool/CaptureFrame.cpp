/*
 * Implements the capture frame, a frameless, stay-on-top tool window. Its window mask keeps only
 * the grey border, the red outline just inside the border and the handle label, so everything else
 * is a hole. The handle label shows the drag-move cursor and carries a context menu whose save
 * items re-emit as the frame's save signals. An event filter turns presses on the handle into
 * moves, while presses on the border become resizes through EdgesAt and BeginDrag. BeginDrag first
 * asks the window system to move or resize. Only when that is refused does it record drag state,
 * which ContinueDrag applies on each mouse move until the button is released.
 */
#include "CaptureFrame.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QWindow>

#include "Artwork.h"

namespace zelvik {

namespace {
constexpr QSize kMinimumSize(100, 20);
constexpr QSize kDesignSize(368, 210);
const QColor kBorderColor(192, 192, 192);
}  // namespace

TCaptureFrame::TCaptureFrame(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("TForm1"));
  setMinimumSize(kMinimumSize);
  resize(kDesignSize);
  // Tracking is needed so mouseMoveEvent fires with no button down; that is what updates the
  // resize cursors over the border.
  setMouseTracking(true);
  setAutoFillBackground(false);

  picture_ = new QLabel(this);
  picture_->setObjectName(QStringLiteral("img1"));
  picture_->setPixmap(MoveHandlePicture());
  picture_->setFixedSize(36, 17);
  // The handle sits at offset 5, just inside the outline, which is inside the masked-out hole.
  // UpdateShape therefore has to add its geometry back.
  picture_->move(kBorderWidth + 1, kBorderWidth + 1);
  picture_->setCursor(Qt::DragMoveCursor);
  picture_->setToolTip(QStringLiteral("Перемещение в нужную область экрана"));
  picture_->setContextMenuPolicy(Qt::CustomContextMenu);
  picture_->installEventFilter(this);
  BuildPictureMenu();
  connect(picture_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& position) { pictureMenu_->popup(picture_->mapToGlobal(position)); });
  // Sets the mask for the design size; resizeEvent rebuilds it after every later size change.
  UpdateShape();
}

void TCaptureFrame::BuildPictureMenu() {
  pictureMenu_ = new QMenu(this);
  pictureMenu_->setObjectName(QStringLiteral("pm2"));
  QAction* savePng = pictureMenu_->addAction(QStringLiteral("Сохранить как PNG"));
  QAction* saveJpeg = pictureMenu_->addAction(QStringLiteral("Сохранить как JPEG"));
  pictureMenu_->addSeparator();
  QAction* close = pictureMenu_->addAction(QStringLiteral("Выход"));
  pictureMenu_->setDefaultAction(savePng);
  connect(savePng, &QAction::triggered, this, &TCaptureFrame::savePngRequested);
  connect(saveJpeg, &QAction::triggered, this, &TCaptureFrame::saveJpegRequested);
  connect(close, &QAction::triggered, this, &QWidget::hide);
}

// For the 368 x 210 design size this gives the rectangle at (4,4) with size 360 x 202.
QRect TCaptureFrame::ClientRect() const {
  return rect().adjusted(kBorderWidth, kBorderWidth, -kBorderWidth, -kBorderWidth);
}

void TCaptureFrame::UpdateShape() {
  // Border, outline and handle stay; everything inside the outline is cut out of the window.
  QRegion shape(rect());
  // The hole is the client rectangle shrunk by one pixel, so the outline drawn on the client edge
  // survives. Example: (4,4) 360 x 202 leaves a hole at (5,5) 358 x 200.
  shape -= QRegion(ClientRect().adjusted(1, 1, -1, -1));
  // The handle is added after the subtraction because it lies inside the hole; in the other order
  // it would be cut away.
  shape += QRegion(picture_->geometry());
  setMask(shape);
}

void TCaptureFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The whole window is filled grey, but only the parts the mask keeps are shown.
  painter.fillRect(rect(), kBorderColor);
  painter.setPen(QColor(128, 128, 128));
  // A one-pixel pen draws width+1 pixels, so shrinking by one keeps the line inside the window.
  // Example: 368 wide draws columns 0 to 367.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  painter.setPen(Qt::red);
  painter.drawRect(ClientRect().adjusted(0, 0, -1, -1));
}

void TCaptureFrame::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  UpdateShape();
}

void TCaptureFrame::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Raising and activating gives the frame keyboard focus, so Escape reaches keyPressEvent.
  raise();
  activateWindow();
}

void TCaptureFrame::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    hide();
    return;
  }
  QWidget::keyPressEvent(event);
}

// A corner point matches two edges. Example: at width 368, x >= 364 is the right edge and x < 4 is
// the left edge.
Qt::Edges TCaptureFrame::EdgesAt(const QPoint& position) const {
  Qt::Edges edges;
  if (position.x() < kBorderWidth) edges |= Qt::LeftEdge;
  if (position.x() >= width() - kBorderWidth) edges |= Qt::RightEdge;
  if (position.y() < kBorderWidth) edges |= Qt::TopEdge;
  if (position.y() >= height() - kBorderWidth) edges |= Qt::BottomEdge;
  return edges;
}

void TCaptureFrame::BeginDrag(Qt::Edges edges, const QPoint& globalPosition) {
  // Let the window manager move or size the window as it does for captions and borders; only
  // when it cannot do we track the mouse ourselves.
  QWindow* window = windowHandle();
  // Empty edges ask for a move and any edges ask for a resize. Without a native window handle the
  // frame always falls back to manual tracking.
  const bool systemDrag = window && (edges ? window->startSystemResize(edges) : window->startSystemMove());
  if (systemDrag) return;
  dragging_ = true;
  dragEdges_ = edges;
  dragStart_ = globalPosition;
  // ContinueDrag measures each move from this starting geometry rather than from the last step, so
  // errors do not accumulate.
  geometryAtDragStart_ = geometry();
}

void TCaptureFrame::ContinueDrag(const QPoint& globalPosition) {
  const QPoint delta = globalPosition - dragStart_;
  QRect target = geometryAtDragStart_;
  if (!dragEdges_) {
    move(target.topLeft() + delta);
    return;
  }
  if (dragEdges_ & Qt::LeftEdge)
    target.setLeft(std::min(target.left() + delta.x(), target.right() - minimumWidth() + 1));
  if (dragEdges_ & Qt::RightEdge) target.setRight(target.right() + delta.x());
  if (dragEdges_ & Qt::TopEdge)
    target.setTop(std::min(target.top() + delta.y(), target.bottom() - minimumHeight() + 1));
  if (dragEdges_ & Qt::BottomEdge) target.setBottom(target.bottom() + delta.y());
  // Right and bottom drags are not clamped above; expandedTo enforces the minimum there, keeping
  // the top-left corner fixed.
  target.setSize(target.size().expandedTo(minimumSize()));
  setGeometry(target);
}

void TCaptureFrame::mousePressEvent(QMouseEvent* event) {
  const Qt::Edges edges = EdgesAt(event->position().toPoint());
  // Only left presses on the border act here; other presses start nothing.
  if (event->button() == Qt::LeftButton && edges) BeginDrag(edges, event->globalPosition().toPoint());
}

void TCaptureFrame::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_) {
    ContinueDrag(event->globalPosition().toPoint());
    return;
  }
  const Qt::Edges edges = EdgesAt(event->position().toPoint());
  const bool diagonal = (edges & (Qt::LeftEdge | Qt::RightEdge)) && (edges & (Qt::TopEdge | Qt::BottomEdge));
  // Top-left and bottom-right corners get the "\" diagonal cursor, and the other two corners get
  // "/".
  const bool backslash = edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge);
  if (diagonal)
    setCursor(backslash ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor);
  else if (edges & (Qt::LeftEdge | Qt::RightEdge))
    setCursor(Qt::SizeHorCursor);
  else if (edges)
    setCursor(Qt::SizeVerCursor);
  else
    unsetCursor();
}

// After a system move or resize dragging_ was never set, so this is a no-op then.
void TCaptureFrame::mouseReleaseEvent(QMouseEvent*) { dragging_ = false; }

bool TCaptureFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched != picture_) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      // Empty edges make BeginDrag move the frame instead of resizing it.
      if (mouse->button() == Qt::LeftButton) BeginDrag({}, mouse->globalPosition().toPoint());
      break;
    }
    case QEvent::MouseMove:
      if (dragging_) ContinueDrag(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
      break;
    case QEvent::MouseButtonRelease: dragging_ = false; break;
    default: break;
  }
  // The event is passed on, so the label still gets its right clicks and the context menu still
  // opens.
  return QWidget::eventFilter(watched, event);
}

}  // namespace zelvik
