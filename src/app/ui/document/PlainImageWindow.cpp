/*
 * Ties a document window's view to the image document it owns. The constructors build the document
 * over the window's own undo list, and Connect pushes the view's selection and zoom changes back
 * into the document and the caption. Refresh and FollowPainting copy the document's selection
 * rectangle and mask back to the view after an operation or a stroke. Painting mouse events go to
 * the shared paint session, whose reaction tells the window what to repaint and which signals to
 * emit. Free functions find the workspace's active document window, run commands on it and sum up
 * its state for the enabling rules.
 */
#include "app/ui/document/PlainImageWindow.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <atomic>

#include "app/ui/document/BitmapToQImage.h"
#include "app/ui/document/MapWindow.h"
#include "app/ui/shell/ErrorHandler.h"
#include "app/ui/shell/QtText.h"
#include "app/ui/shell/StoppableWork.h"
#include "app/view/StatusTexts.h"

namespace pixtrel {

TPlainImageWindow::TPlainImageWindow(TLinearBitmap bitmap, const QString& path, TOrigin origin, QWidget* parent)
    : TImageViewArea(parent), document_(undoList_, std::move(bitmap), FromQt(path)), path_(path) {
  // Only an image read from a file is marked loaded; a created one, such as a paste, stays
  // unmarked.
  if (origin == TOrigin::File) document_.MarkLoaded();
  Connect();
}

TPlainImageWindow::TPlainImageWindow(const QString& path, QWidget* parent)
    : TImageViewArea(parent), document_(undoList_), path_(path) {
  // The document starts empty and gets only the file name, so the opener can load into it later.
  document_.SetFileName(FromQt(path));
  Connect();
}

void TPlainImageWindow::Connect() {
  setObjectName("PlainImageWindow");
  setWindowFilePath(path_);
  // The view gets the address of the document's image rather than a copy, so later changes show
  // once ImageChanged is called.
  SetImage(&document_.Image(), document_.Kind());
  // Selection edits made in the view flow into the document here; Refresh carries them the other
  // way.
  connect(this, &TImageViewArea::SelectionChanged, this, [this] { document_.SetSelection(Selection()); });
  connect(this, &TImageViewArea::ZoomChanged, this, [this] { UpdateCaption(); });
  UpdateCaption();
}

QImage TPlainImageWindow::Image() { return BitmapToQImage(document_.Image()); }

void TPlainImageWindow::Refresh() {
  // An operation may have changed the size (and dropped a selection that no longer fits).
  SetSelection(document_.Selection());
  // Without a mask selection the view's mask is cleared by passing null.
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
  // A guard that answers false ignores the event and the window stays open; with no guard the
  // close goes ahead.
  if (closeGuard_ && !closeGuard_()) {
    event->ignore();
    return;
  }
  TImageViewArea::closeEvent(event);
}

namespace {

// Middle wins over Right, and Right over Left: with left and middle held the stroke uses Middle.
// With no button reported the result is Left.
TPaintButton PaintButtonOf(Qt::MouseButtons buttons) {
  if ((buttons & Qt::MiddleButton) != 0) return TPaintButton::Middle;
  if ((buttons & Qt::RightButton) != 0) return TPaintButton::Right;
  return TPaintButton::Left;
}

}  // namespace

void TPlainImageWindow::PaintingPress(TViewPoint point, Qt::MouseButton button, bool ctrl) {
  if (!paintSession_) return;
  try {
    FollowPainting(paintSession_->Press(document_, {point.x, point.y}, PaintButtonOf(button), ctrl), true);
  } catch (...) {
    // The stroke is ended before the error is shown, so a half-done stroke is not carried on.
    paintSession_->Release();
    ShowException(std::current_exception(), "TPlainImageWindow");
  }
}

void TPlainImageWindow::PaintingMove(TViewPoint point, Qt::MouseButtons buttons) {
  // Moves with no stroke in progress, such as hovering, are dropped.
  if (!paintSession_ || !paintSession_->Stroking()) return;
  try {
    FollowPainting(paintSession_->Move(document_, {point.x, point.y}, PaintButtonOf(buttons)), false);
  } catch (...) {
    paintSession_->Release();
    ShowException(std::current_exception(), "TPlainImageWindow");
  }
}

void TPlainImageWindow::PaintingRelease() {
  if (!paintSession_) return;
  // Non-healing tools end the stroke with the Release overload that takes no document.
  if (!paintSession_->Heals()) {
    paintSession_->Release();
    return;
  }
  // Healing a large stroke takes a while: it runs off this thread, Escape stops it.
  std::atomic<bool> stop{false};
  // The flag lives on this stack frame and both lambdas capture it by reference, which holds
  // because they are used only inside the Release call below. Progress answers false once the flag
  // is set, and RunFill hands the fill to RunStoppable with the same flag.
  const THealingRun run{.Progress = [&stop](const TTextureProgress&) { return !stop.load(); },
                        .RunFill = [&stop](const std::function<void()>& fill) { RunStoppable(fill, stop); }};
  try {
    FollowPainting(paintSession_->Release(document_, run), true);
  } catch (...) {
    // Even after a failure the window repaints and re-reads the selection; pressed is true, so
    // Painted is still emitted.
    FollowPainting({.repaint = true, .selectionChanged = true}, true);  // the stroke's selection is gone
    ShowException(std::current_exception(), "TPlainImageWindow");
  }
}

void TPlainImageWindow::FollowPainting(const TPaintReaction& reaction, bool pressed) {
  // A picked colour is reported even when the reaction asks for no repaint.
  if (reaction.colorPicked) emit ColorPicked();
  if (!reaction.repaint) return;
  if (reaction.selectionChanged) {
    SetSelection(document_.Selection());
    SetSelectionMask(document_.HasMaskSelection() ? &document_.GetSelectionMask() : nullptr);
  }
  viewport()->update();
  // Painted is emitted on the first event of a stroke or on a selection change, not on every move.
  if (pressed || reaction.selectionChanged) emit Painted();
}

void TPlainImageWindow::UpdateCaption() {
  setWindowTitle(ToQt(WindowCaption(FromQt(path_), Zoom(), document_.Kind())));
}

TPlainImageWindow* ActiveDocumentWindow(const QMdiArea& workspace) {
  const QMdiSubWindow* active = workspace.activeSubWindow();
  // qobject_cast yields null when the active subwindow holds another widget type, such as a map
  // window.
  return active ? qobject_cast<TPlainImageWindow*>(active->widget()) : nullptr;
}

void RunOnActiveWindow(const QMdiArea& workspace, const std::function<void(TPlainImageWindow&)>& command) {
  TPlainImageWindow* window = ActiveDocumentWindow(workspace);
  if (!window) return;
  try {
    command(*window);
  } catch (...) {
    // Errors are shown under the "TMainForm" tag, not this window's.
    ShowException(std::current_exception(), "TMainForm");
  }
}

TWindowState ActiveWindowState(const QMdiArea& workspace) {
  TWindowState state;
  // Counts every subwindow, of any type.
  state.windowCount = static_cast<int32_t>(workspace.subWindowList().size());
  // A document window is checked first, then a map window; with neither, every field but
  // windowCount keeps its default.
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
