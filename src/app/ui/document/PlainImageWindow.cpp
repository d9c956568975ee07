#include "app/ui/document/PlainImageWindow.h"

#include <QCloseEvent>
#include <QMdiSubWindow>

#include "app/ui/document/BitmapToQImage.h"
#include "app/ui/document/MapWindow.h"
#include "app/ui/shell/QtText.h"
#include "app/view/StatusTexts.h"

namespace pixtrel {

TPlainImageWindow::TPlainImageWindow(TLinearBitmap bitmap, const QString& path, TOrigin origin, QWidget* parent)
    : TImageViewArea(parent), document_(undoList_, std::move(bitmap), FromQt(path)), path_(path) {
  if (origin == TOrigin::File) document_.MarkLoaded();
  Connect();
}

TPlainImageWindow::TPlainImageWindow(const QString& path, QWidget* parent)
    : TImageViewArea(parent), document_(undoList_), path_(path) {
  document_.SetFileName(FromQt(path));
  Connect();
}

void TPlainImageWindow::Connect() {
  setObjectName("PlainImageWindow");
  setWindowFilePath(path_);
  SetImage(&document_.Image(), document_.Kind());
  connect(this, &TImageViewArea::SelectionChanged, this, [this] { document_.SetSelection(Selection()); });
  connect(this, &TImageViewArea::ZoomChanged, this, [this] { UpdateCaption(); });
  UpdateCaption();
}

QImage TPlainImageWindow::Image() { return BitmapToQImage(document_.Image()); }

void TPlainImageWindow::Refresh() {
  // An operation may have changed the size (and dropped a selection that no longer fits).
  SetSelection(document_.Selection());
  SetSelectionMask(document_.HasMaskSelection() ? &document_.GetSelectionMask() : nullptr);
  ImageChanged(document_.Kind());
  UpdateCaption();
}

void TPlainImageWindow::FileNameChanged() {
  path_ = ToQt(document_.FileName());
  setWindowFilePath(path_);
  UpdateCaption();
}

void TPlainImageWindow::closeEvent(QCloseEvent* event) {
  if (closeGuard_ && !closeGuard_()) {
    event->ignore();
    return;
  }
  TImageViewArea::closeEvent(event);
}

void TPlainImageWindow::UpdateCaption() {
  setWindowTitle(ToQt(WindowCaption(FromQt(path_), Zoom(), document_.Kind())));
}

TPlainImageWindow* ActiveDocumentWindow(const QMdiArea& workspace) {
  const QMdiSubWindow* active = workspace.activeSubWindow();
  return active ? qobject_cast<TPlainImageWindow*>(active->widget()) : nullptr;
}

TWindowState ActiveWindowState(const QMdiArea& workspace) {
  TWindowState state;
  state.windowCount = static_cast<int32_t>(workspace.subWindowList().size());
  if (TPlainImageWindow* window = ActiveDocumentWindow(workspace)) {
    const TImageDocument& document = window->Document();
    state.kind = document.Kind();
    state.hasSelection = document.HasSelection();
    state.hasRectangle = document.Selection().Exists();
    state.fromFile = true;
  } else if (TMapWindow* map = ActiveMapWindow(workspace)) {
    const TMapDocument& document = map->Document();
    state.kind = 4;
    state.hasSelection = state.hasRectangle = document.HasSelection();
    state.fromFile = document.LoadedFromFile();
    state.domain = MapDomainOf(document.Representation().content);
  }
  return state;
}

}  // namespace pixtrel
