#pragma once
// The scrollable, zoomable view of a document image. It forwards its events to the headless
// view model (geometry, selection tracking, rendering) and paints the back buffer, which it
// wraps as a QImage without copying. What the left and right buttons do follows the mouse mode:
// in rectangle-select mode the left button draws and edits the selection rectangle and the
// right button removes it; in zoom mode they zoom in and out at the pointer; in move mode they
// drag the view; in painting mode they go to the painting tools. The middle button moves the
// view while held in every mode; "+" and "-" (and Ctrl++ / Ctrl+-) zoom at the mouse,
// Ctrl+wheel zooms, Ctrl/Alt+arrows move selection edges.
#include <QAbstractScrollArea>
#include <QImage>
#include <optional>
#include <string>
#include <vector>

#include "app/operations/handlers/OperationDocument.h"
#include "app/view/LinearLightTable.h"
#include "app/view/MouseMode.h"
#include "app/view/SelectionTracker.h"
#include "app/view/ViewGeometry.h"
#include "image/LinearBitmap.h"
#include "processing/painting/PenSetup.h"

class QPainter;

namespace pixtrel {

class TImageViewArea : public QAbstractScrollArea {
  Q_OBJECT
public:
  explicit TImageViewArea(QWidget* parent = nullptr);

  // The image shown and its kind; the caller keeps it alive and calls ImageChanged() after
  // changing it (size included).
  void SetImage(const TLinearBitmap* image, uint8_t kind);
  void ImageChanged(uint8_t kind);
  // Fast zoom samples reduced views; otherwise they are averaged, in linear light unless the
  // gamma is 1.
  void SetRenderOptions(bool fastZoom, double gamma);

  int32_t Zoom() const { return view_.Zoom(); }
  void SetZoom(int32_t zoom);
  // One zoom step in or out keeping the image point under Client (viewport coordinates) centred.
  void ZoomAt(bool zoomIn, QPoint client);
  // One zoom step at the mouse when it rests over the view, else at the view's centre (the
  // zoom keys and the View menu's zoom items).
  void ZoomStep(bool zoomIn);

  // "Align zoom and positions": the zoom that shows this image at the size Active shows its
  // own, and Active's scroll positions. Nothing when either image is empty.
  void AlignTo(const TImageViewArea& active);

  // The image point shown at the view's top-left corner.
  TViewPoint TopLeftImagePoint() const { return view_.ScreenToImage({0, 0}); }

  const TSelectionRect& Selection() const { return tracker_.Selection(); }
  // How the rectangle selection was drawn: kSelectionShapeRectangle or kSelectionShapeEllipse.
  uint8_t SelectionShape() const { return tracker_.Shape(); }
  void SetSelection(const TSelectionRect& selection);
  // The free-form mask outlined while the selection's Left is -2 (nullptr: none); the caller
  // keeps it alive.
  void SetSelectionMask(const TLinearBitmap* mask);
  void SetMouseMode(TMouseMode mode);
  TMouseMode MouseMode() const { return mouseMode_; }
  // Width / height that new and dragged rectangles keep; 0 = free.
  void SetSelectionRatio(double ratio) { tracker_.SetRatio(ratio); }
  // The brush outline drawn at the pointer in painting mode (nullptr or empty: none); the caller
  // keeps it alive.
  void SetBrushOutline(const std::vector<TPaintPoint>* outline);
  // "Auto grow selection" / "Auto shrink selection" on the rectangle (or the whole image).
  void AutoGrowSelection();
  void AutoShrinkSelection();

  // The viewport's size when no scroll bar is shown (for sizing a window around the view).
  QSize ViewportSizeWithoutScrollBars() const { return maximumViewportSize(); }
  // The room the view takes at its zoom without scroll bars: the image as shown, plus the
  // scroll range's spare magnified pixel when zoomed in.
  QSize ViewSize() const { return {view_.ScrollRangeX(), view_.ScrollRangeY()}; }

  // The last rendered view, sharing the back buffer's memory (valid until the next paint).
  QImage BackBufferImage() const;
  QString SelectionText() const;
  QString SizeText() const;

signals:
  void SelectionChanged();
  void ZoomChanged(int zoom);
  // Panel texts: the selection, the position and value under the mouse, the image size.
  void StatusTextsChanged(const QString& selection, const QString& position, const QString& size);

protected:
  // Painting mode hands the buttons to the window, in image coordinates.
  virtual void PaintingPress(TViewPoint, Qt::MouseButton, bool /*ctrl*/) {}
  virtual void PaintingMove(TViewPoint, Qt::MouseButtons) {}
  virtual void PaintingRelease() {}

  // The position panel's text for a point inside the image: "x;y", blanks and the pixel.
  virtual std::string PositionText(TViewPoint point) const;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  void SyncScrollBars();
  void UpdateCursor(QPoint client);
  void StartMovingView(QPoint client);
  void SelectPress(Qt::MouseButton button, QPoint client);
  void EmitStatus(QPoint client);
  TViewPoint ImagePointAt(QPoint client) const;
  bool HandleArrowKey(QKeyEvent* event);
  void DrawBrushOutline(QPainter& painter) const;

  const TLinearBitmap* image_ = nullptr;
  const TLinearBitmap* selectionMask_ = nullptr;
  const std::vector<TPaintPoint>* brushOutline_ = nullptr;
  TMouseMode mouseMode_ = TMouseMode::RectangleSelect;
  uint8_t kind_ = 0;
  TViewGeometry view_;
  TSelectionTracker tracker_;
  TLinearBitmap backBuffer_;
  bool fastZoom_ = true;
  std::optional<TLinearLightTable> linearLight_;
  std::optional<QPoint> moveAnchor_;  // view coordinates where a move of the view started
  QPoint lastMouse_;
  bool syncing_ = false;  // the scroll bars are being set from the model
};

}  // namespace pixtrel
