/*
 * Shows a map document in the shared zoomable image view, with the document's View bitmap as the
 * image, and keeps the two in step. Selections drawn in the view go to the document, Refresh pulls
 * selection and bitmap back, and zoom or file name changes rebuild the caption.
 */
#include "app/ui/document/MapWindow.h"

#include <QCloseEvent>
#include <QMdiSubWindow>

#include "app/ui/shell/QtText.h"
#include "app/view/StatusTexts.h"
#include "base/TextFormat.h"

namespace pixtrel {

namespace {
// The kind passed with the view bitmap to SetImage, ImageChanged and the caption.
constexpr uint8_t kMapKind = 4;
}

TMapWindow::TMapWindow(TMapDocument document, QWidget* parent)
    : TImageViewArea(parent), document_(std::move(document)) {
  setObjectName("MapWindow");
  setWindowFilePath(ToQt(document_.FileName()));
  SetImage(&document_.View(), kMapKind);
  connect(this, &TImageViewArea::SelectionChanged, this,
          [this] { document_.SetSelection(Selection(), SelectionShape()); });
  connect(this, &TImageViewArea::ZoomChanged, this, [this] { UpdateCaption(); });
  UpdateCaption();
}

void TMapWindow::Refresh() {
  // The document's selection goes back to the view first, since a command may have changed or
  // cleared it.
  SetSelection(document_.Selection());
  ImageChanged(kMapKind);
  UpdateCaption();
  viewport()->update();
}

void TMapWindow::FileNameChanged() {
  setWindowFilePath(ToQt(document_.FileName()));
  UpdateCaption();
}

std::string TMapWindow::PositionText(TViewPoint point) const {
  const TComplexMap& map = document_.Map();
  // Points past the map's right or bottom edge give an empty position text.
  if (point.x >= map.Width() || point.y >= map.Height()) return {};
  return IntToStr(point.x) + ";" + IntToStr(point.y) + "   " + MapValueText(map.ElementAt(point.x, point.y));
}

void TMapWindow::closeEvent(QCloseEvent* event) {
  // A window with no guard always closes; a guard that returns false keeps it open.
  if (closeGuard_ && !closeGuard_()) {
    event->ignore();
    return;
  }
  TImageViewArea::closeEvent(event);
}

void TMapWindow::UpdateCaption() {
  setWindowTitle(ToQt(WindowCaption(document_.FileName(), Zoom(), kMapKind) + document_.Description()));
}

TMapWindow* ActiveMapWindow(const QMdiArea& workspace) {
  const QMdiSubWindow* active = workspace.activeSubWindow();
  return active ? qobject_cast<TMapWindow*>(active->widget()) : nullptr;
}

}  // namespace pixtrel
