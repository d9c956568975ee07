/*
 * Shows an image in a scroll area. The view model view_ holds zoom, scroll and client size, and
 * the selection tracker tracker_ holds the rectangle selection. Each paint renders the image into
 * a back buffer, draws the selection into it, copies it to the viewport and draws the brush
 * outline on top. Every image, zoom or size change goes through SyncScrollBars, which pushes the
 * model's ranges to the scroll bars; scrolling they report comes back through scrollContentsBy.
 * Mouse input is dispatched by the mouse mode, and status texts are emitted after each mouse
 * event.
 */
#include "app/ui/document/ImageViewArea.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include "app/ui/shell/QtText.h"
#include "app/view/AlignZoom.h"
#include "app/view/SelectionAutoSize.h"
#include "app/view/SelectionOutline.h"
#include "app/view/StatusTexts.h"
#include "app/view/ViewRenderer.h"

namespace pixtrel {

namespace {

// Lines of one arrow-key or wheel step, in shown pixels.
constexpr int kLineStep = 16;

// Used wherever image_ is null, so rendering and queries read one static empty bitmap instead of
// dereferencing null.
const TLinearBitmap& NoImage() {
  static const TLinearBitmap empty;
  return empty;
}

Qt::CursorShape CursorShapeOf(TSelectionCursor cursor) {
  switch (cursor) {
    case TSelectionCursor::SizeNwse: return Qt::SizeFDiagCursor;
    case TSelectionCursor::SizeNesw: return Qt::SizeBDiagCursor;
    case TSelectionCursor::SizeWe: return Qt::SizeHorCursor;
    case TSelectionCursor::SizeNs: return Qt::SizeVerCursor;
    case TSelectionCursor::SizeAll: return Qt::SizeAllCursor;
    // A box-select cursor falls through to the cross cursor below.
    case TSelectionCursor::BoxSelect: break;
  }
  return Qt::CrossCursor;
}

}  // namespace

TImageViewArea::TImageViewArea(QWidget* parent) : QAbstractScrollArea(parent) {
  // Mouse tracking makes moves without a button update the cursor, the status texts and the brush
  // outline.
  viewport()->setMouseTracking(true);
  // Qt does not clear the viewport before painting; paintEvent draws the back buffer from the
  // origin.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setCursor(Qt::CrossCursor);
  setFocusPolicy(Qt::StrongFocus);
  // The view starts with fast zoom and gamma 1, which means no linear-light conversion.
  SetRenderOptions(true, 1);
}

// Only the pointer is kept; the caller keeps the image alive while it is shown.
void TImageViewArea::SetImage(const TLinearBitmap* image, uint8_t kind) {
  image_ = image;
  ImageChanged(kind);
}

// The view and the tracker take the new size; a null image gives the empty bitmap's size.
void TImageViewArea::ImageChanged(uint8_t kind) {
  kind_ = kind;
  const TLinearBitmap& image = image_ ? *image_ : NoImage();
  view_.SetImageSize(image.Width(), image.Height());
  tracker_.SetImageSize(image.Width(), image.Height());
  SyncScrollBars();
  emit StatusTextsChanged(SelectionText(), QString(), SizeText());
}

void TImageViewArea::SetRenderOptions(bool fastZoom, double gamma) {
  fastZoom_ = fastZoom;
  // Gamma 1, zero, negative or NaN (which fails gamma > 0) turns linear light off; the conversion
  // is rebuilt only when the gamma differs.
  if (gamma == 1 || !(gamma > 0))
    linearLight_.reset();
  else if (!linearLight_ || linearLight_->Gamma() != gamma)
    linearLight_.emplace(gamma);
  viewport()->update();
}

void TImageViewArea::SetZoom(int32_t zoom) {
  view_.SetZoom(zoom);
  // The tracker is given the view's zoom as read back, so both agree on the zoom the view now has.
  tracker_.SetZoom(view_.Zoom());
  SyncScrollBars();
  emit ZoomChanged(view_.Zoom());
}

void TImageViewArea::ZoomAt(bool zoomIn, QPoint client) {
  view_.ZoomAt(zoomIn, {client.x(), client.y()});
  tracker_.SetZoom(view_.Zoom());
  SyncScrollBars();
  emit ZoomChanged(view_.Zoom());
}

void TImageViewArea::ZoomStep(bool zoomIn) {
  // The last mouse point is used only while it lies in the viewport; otherwise the zoom centres on
  // the viewport.
  const bool mouseInView = viewport()->rect().contains(lastMouse_);
  ZoomAt(zoomIn, mouseInView ? lastMouse_ : viewport()->rect().center());
  // Another image point now lies under the resting mouse.
  if (mouseInView) EmitStatus(lastMouse_);
}

void TImageViewArea::AlignTo(const TImageViewArea& active) {
  const std::optional<int32_t> zoom = AlignedZoom(active.view_.Zoom(), active.view_.ImageWidth(), view_.ImageWidth());
  // When no aligned zoom exists, this window keeps its zoom and scroll.
  if (!zoom) return;
  SetZoom(*zoom);
  // The scroll is copied after SetZoom, whose own sync would otherwise set it; the second sync
  // snaps and publishes it.
  view_.SetScroll(active.view_.ScrollX(), active.view_.ScrollY());
  SyncScrollBars();
}

void TImageViewArea::SetSelection(const TSelectionRect& selection) {
  tracker_.SetSelection(selection);
  viewport()->update();
  // The position text is left empty until the next mouse event.
  emit StatusTextsChanged(SelectionText(), QString(), SizeText());
}

void TImageViewArea::SetSelectionMask(const TLinearBitmap* mask) {
  selectionMask_ = mask;
  viewport()->update();
}

void TImageViewArea::SetMouseMode(TMouseMode mode) {
  mouseMode_ = mode;
  // A change of mode drops a view move that is in progress.
  moveAnchor_.reset();
  UpdateCursor(lastMouse_);
  viewport()->update();
}

void TImageViewArea::SetBrushOutline(const std::vector<TPaintPoint>* outline) {
  brushOutline_ = outline;
  viewport()->update();
}

void TImageViewArea::AutoGrowSelection() {
  // Growing needs only the image size; shrinking in the next method reads the pixels.
  SetSelection(pixtrel::AutoGrowSelection(tracker_.Selection(), view_.ImageWidth(), view_.ImageHeight()));
  // SelectionChanged follows SetSelection so listeners read the new rectangle.
  emit SelectionChanged();
}

void TImageViewArea::AutoShrinkSelection() {
  SetSelection(pixtrel::AutoShrinkSelection(tracker_.Selection(), image_ ? *image_ : NoImage()));
  emit SelectionChanged();
}

QImage TImageViewArea::BackBufferImage() const {
  // Nothing has been rendered yet, so there is no buffer to wrap.
  if (!backBuffer_.HasImage()) return QImage();
  // The QImage wraps the back buffer's memory without copying, so it is valid only until the next
  // render.
  return QImage(backBuffer_.Pixels(), backBuffer_.Width(), backBuffer_.Height(), backBuffer_.BytesPerLine(),
                QImage::Format_BGR888);
}

QString TImageViewArea::SelectionText() const { return ToQt(SelectionStatusText(tracker_.Selection())); }

QString TImageViewArea::SizeText() const { return ToQt(SizeStatusText(view_.ImageWidth(), view_.ImageHeight())); }

// Pushes the model's ranges and positions to the scroll bars. Their signals stay on (the area
// shows and hides them on range changes); only the scrolling they report back is ignored.
void TImageViewArea::SyncScrollBars() {
  // Setting the bars below makes scrollContentsBy run; Syncing makes it ignore those calls.
  syncing_ = true;
  // Shown scroll bars take room from the viewport, so ranges measured against it would keep
  // them even where the whole view fits the area without them.
  const QSize whole = maximumViewportSize();
  view_.SetClientSize(whole.width(), whole.height());
  // Example: a view 500 pixels wide in an area 600 wide fits, so no bar is needed; only when
  // something would scroll are the ranges measured again against the real viewport.
  if (view_.MaxScrollX() > 0 || view_.MaxScrollY() > 0) view_.SetClientSize(viewport()->width(), viewport()->height());
  view_.SnapScroll();
  const struct {
    QScrollBar* bar;
    int maximum, page, value;
  } axes[] = {{horizontalScrollBar(), view_.MaxScrollX(), view_.ClientWidth(), view_.ScrollX()},
              {verticalScrollBar(), view_.MaxScrollY(), view_.ClientHeight(), view_.ScrollY()}};
  for (const auto& axis : axes) {
    axis.bar->setRange(0, axis.maximum);
    axis.bar->setPageStep(axis.page);
    // One step is 16 shown image pixels, e.g. 64 screen pixels at magnification 4.
    axis.bar->setSingleStep(kLineStep * view_.Magnification());
    axis.bar->setValue(axis.value);
  }
  syncing_ = false;
  viewport()->update();
}

void TImageViewArea::scrollContentsBy(int, int) {
  // Scrolling caused by SyncScrollBars itself is ignored.
  if (syncing_) return;
  view_.SetScroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
  // Rendering starts at whole magnified pixels only.
  if (view_.SnapScroll()) SyncScrollBars();
  viewport()->update();
}

void TImageViewArea::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  SyncScrollBars();
}

void TImageViewArea::paintEvent(QPaintEvent*) {
  // The whole view is rendered on each paint, then the selection is drawn into the same buffer.
  RenderView(image_ ? *image_ : NoImage(), view_, {fastZoom_, linearLight_ ? &*linearLight_ : nullptr}, backBuffer_);
  DrawSelection(backBuffer_, view_, tracker_.Selection(), tracker_.Shape(), selectionMask_);
  QPainter painter(viewport());
  painter.drawImage(0, 0, BackBufferImage());
  DrawBrushOutline(painter);
}

// The brush at the pointer, scaled by the zoom, in grey exclusive-or so it shows on any image.
void TImageViewArea::DrawBrushOutline(QPainter& painter) const {
  // The outline shows only in painting mode, with a non-empty outline, while the pointer is over
  // the viewport.
  if (mouseMode_ != TMouseMode::Painting || !brushOutline_ || brushOutline_->empty() || !viewport()->underMouse())
    return;
  // The outline points are offsets in image pixels from the image point under the pointer.
  const TViewPoint centre = ImagePointAt(lastMouse_);
  QPolygon polygon;
  for (const TPaintPoint& p : *brushOutline_) {
    const TViewPoint shown = view_.ImageToScreen({centre.x + p.x, centre.y + p.y});
    polygon << QPoint(shown.x, shown.y);
  }
  // Exclusive-or grey inverts what is under it rather than covering it.
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter.setPen(QColor(128, 128, 128));
  painter.drawPolyline(polygon);
}

TViewPoint TImageViewArea::ImagePointAt(QPoint client) const { return view_.ScreenToImage({client.x(), client.y()}); }

void TImageViewArea::EmitStatus(QPoint client) {
  const TLinearBitmap& image = image_ ? *image_ : NoImage();
  const TViewPoint point = ImagePointAt(client);
  // Outside the image, or with no image, the position text is empty.
  const bool inside =
      image.HasImage() && point.x >= 0 && point.y >= 0 && point.x < image.Width() && point.y < image.Height();
  const std::string position = inside ? PositionText(point) : std::string();
  emit StatusTextsChanged(SelectionText(), ToQt(position), SizeText());
}

std::string TImageViewArea::PositionText(TViewPoint point) const {
  return PositionStatusText(image_ ? *image_ : NoImage(), kind_, point);
}

void TImageViewArea::UpdateCursor(QPoint client) {
  switch (mouseMode_) {
    case TMouseMode::RectangleSelect:
      // The cursor depends on which part of the selection lies under the point.
      viewport()->setCursor(CursorShapeOf(tracker_.CursorAt(ImagePointAt(client))));
      return;
    case TMouseMode::Zoom: viewport()->setCursor(Qt::PointingHandCursor); return;
    case TMouseMode::MoveView: viewport()->setCursor(Qt::OpenHandCursor); return;
    case TMouseMode::Painting: viewport()->setCursor(Qt::CrossCursor); return;
    case TMouseMode::None: break;
  }
  viewport()->setCursor(Qt::ArrowCursor);
}

void TImageViewArea::StartMovingView(QPoint client) {
  // Anchor is client point plus scroll, and moving sets scroll to anchor minus client: scroll 100
  // and a press at 50 give 150, so the pointer at 60 scrolls to 90.
  moveAnchor_ = client + QPoint(view_.ScrollX(), view_.ScrollY());
  viewport()->setCursor(Qt::ClosedHandCursor);
}

void TImageViewArea::mousePressEvent(QMouseEvent* event) {
  const QPoint client = event->position().toPoint();
  lastMouse_ = client;
  // The tracker gets the current zoom before the press is hit-tested against the selection.
  tracker_.SetZoom(view_.Zoom());
  if (mouseMode_ == TMouseMode::Painting) {
    PaintingPress(ImagePointAt(client), event->button(), (event->modifiers() & Qt::ControlModifier) != 0);
  } else if (event->button() == Qt::MiddleButton || mouseMode_ == TMouseMode::MoveView) {
    StartMovingView(client);
  } else if (mouseMode_ == TMouseMode::Zoom) {
    // Left zooms in, right zooms out, other buttons do nothing.
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
      ZoomAt(event->button() == Qt::LeftButton, client);
  } else if (mouseMode_ == TMouseMode::RectangleSelect) {
    SelectPress(event->button(), client);
  }
  EmitStatus(client);
}

void TImageViewArea::SelectPress(Qt::MouseButton button, QPoint client) {
  if (button == Qt::LeftButton) {
    tracker_.LeftDown(ImagePointAt(client), kSelectionShapeRectangle);
    viewport()->update();
  } else if (button == Qt::RightButton) {
    // A right press is reported as a selection change at once, without waiting for release.
    tracker_.RightDown();
    viewport()->update();
    emit SelectionChanged();
  }
}

void TImageViewArea::mouseMoveEvent(QMouseEvent* event) {
  const QPoint client = event->position().toPoint();
  lastMouse_ = client;
  if (moveAnchor_) {
    const QPoint scroll = *moveAnchor_ - client;
    view_.SetScroll(scroll.x(), scroll.y());
    SyncScrollBars();
  } else if (mouseMode_ == TMouseMode::Painting) {
    // Painting moves only with a button held; the outline is redrawn either way.
    if (event->buttons() != Qt::NoButton) PaintingMove(ImagePointAt(client), event->buttons());
    viewport()->update();  // the brush outline follows the pointer
  } else if (mouseMode_ == TMouseMode::RectangleSelect && (event->buttons() & Qt::LeftButton) != 0) {
    if (tracker_.LeftMove(ImagePointAt(client))) viewport()->update();
  } else {
    // The cursor is re-chosen only when no drag is in progress.
    UpdateCursor(client);
  }
  EmitStatus(client);
}

void TImageViewArea::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint client = event->position().toPoint();
  // A view move ends only once every button is released.
  if (moveAnchor_ && event->buttons() == Qt::NoButton) {
    moveAnchor_.reset();
    UpdateCursor(client);
  } else if (mouseMode_ == TMouseMode::Painting) {
    if (event->buttons() == Qt::NoButton) PaintingRelease();
  } else if (event->button() == Qt::LeftButton && tracker_.Dragging()) {
    tracker_.LeftUp(ImagePointAt(client));
    viewport()->update();
    emit SelectionChanged();
  }
  EmitStatus(client);
}

void TImageViewArea::wheelEvent(QWheelEvent* event) {
  // Without Ctrl the wheel scrolls as usual.
  if ((event->modifiers() & Qt::ControlModifier) == 0) {
    QAbstractScrollArea::wheelEvent(event);
    return;
  }
  // Towards the user zooms out.
  ZoomAt(event->angleDelta().y() > 0, event->position().toPoint());
  EmitStatus(event->position().toPoint());
  event->accept();
}

bool TImageViewArea::HandleArrowKey(QKeyEvent* event) {
  const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
  const bool alt = (event->modifiers() & Qt::AltModifier) != 0;
  // Arrows without Ctrl or Alt fall through to the base scrolling.
  if (!ctrl && !alt) return false;
  TArrowKey key;
  switch (event->key()) {
    case Qt::Key_Left: key = TArrowKey::Left; break;
    case Qt::Key_Right: key = TArrowKey::Right; break;
    case Qt::Key_Up: key = TArrowKey::Up; break;
    case Qt::Key_Down: key = TArrowKey::Down; break;
    default: return false;
  }
  // With a mask selection (or none) the keys are swallowed, not turned into scrolling.
  if (tracker_.MoveEdgeByKey(key, ctrl, alt)) {
    viewport()->update();
    emit SelectionChanged();
    EmitStatus(lastMouse_);
  }
  // Every Ctrl or Alt arrow counts as handled, moved or not.
  return true;
}

void TImageViewArea::keyPressEvent(QKeyEvent* event) {
  // Shift is allowed because many layouts need it for "+"; the keypad flag is ignored too.
  const bool plainOrShift = (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0;
  const bool zoomIn = event->matches(QKeySequence::ZoomIn) ||
                      (plainOrShift && (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Equal));
  const bool zoomOut = event->matches(QKeySequence::ZoomOut) || (plainOrShift && event->key() == Qt::Key_Minus);
  if (zoomIn || zoomOut) {
    ZoomStep(zoomIn);
    return;
  }
  if (HandleArrowKey(event)) return;
  // Every other key gets the scroll area's own handling.
  QAbstractScrollArea::keyPressEvent(event);
}

}  // namespace pixtrel
