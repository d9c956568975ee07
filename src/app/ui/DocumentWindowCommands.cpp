/*
 * Creates the document-window actions in the File, Edit and Window menus and routes them to the
 * active image sub-window of an MDI workspace. Close and Close all go straight to the workspace;
 * every other action runs through OnActive, which does nothing without an active image window,
 * reports any exception, and then calls the changed callback. Update enables the actions from the
 * current state and takes the Fade caption and enabled state from the undo command state; actions
 * not yet created are skipped, so it may run before all three menus are built.
 */
#include "app/ui/DocumentWindowCommands.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include "app/document/SelectionMaskCommands.h"
#include "app/document/UndoCommands.h"
#include "app/ui/ErrorHandler.h"
#include "app/ui/FadeForm.h"
#include "app/ui/PlainImageWindow.h"
#include "app/ui/QtText.h"

namespace pixtrel {

namespace {

QAction* AddNamedItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut = {}) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(name);
  // An empty sequence leaves the action without a shortcut.
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  return action;
}

}  // namespace

// changed may be empty; OnActive checks it before calling.
TDocumentWindowCommands::TDocumentWindowCommands(QMdiArea* workspace, std::function<void()> changed, QObject* parent)
    : QObject(parent), workspace_(workspace), changed_(std::move(changed)) {}

void TDocumentWindowCommands::AddToFileMenu(QMenu* file) {
  close_ = AddNamedItem(file, "FileCloseItem", "&Close", QKeySequence(Qt::CTRL | Qt::Key_W));
  connect(close_, &QAction::triggered, workspace_, &QMdiArea::closeActiveSubWindow);
}

void TDocumentWindowCommands::AddToEditMenu(QMenu* edit) {
  fade_ = AddNamedItem(edit, "EditFadeItem", "Fade");
  connect(fade_, &QAction::triggered, this,
          [this] { OnActive([this](TPlainImageWindow& window) { RunFadeCommand(window, workspace_->window()); }); });
  selectAll_ = AddNamedItem(edit, "EditSelectAllItem", "Select all", QKeySequence(Qt::CTRL | Qt::Key_A));
  connect(selectAll_, &QAction::triggered, this, [this] {
    OnActive([](TPlainImageWindow& window) {
      const TLinearBitmap& image = window.Document().Image();
      // Corners are the first and last pixel coordinates, so a 640×480 image gives
      // (0,0)-(639,479); the window's selection is then copied into the document so both agree.
      window.SetSelection(TSelectionRect{0, 0, image.Width() - 1, image.Height() - 1});
      window.Document().SetSelection(window.Selection());
    });
  });
  invertSelection_ = AddNamedItem(edit, "EditInvertSelectionItem", "Invert selection");
  connect(invertSelection_, &QAction::triggered, this, [this] {
    OnActive([](TPlainImageWindow& window) {
      InvertSelection(window.Document());
      // InvertSelection changes only the document, so the window must repaint.
      window.Refresh();
    });
  });
  autoShrink_ = AddNamedItem(edit, "EditAutoShrinkSelectionItem", "Auto shrink selection");
  connect(autoShrink_, &QAction::triggered, this,
          [this] { OnActive([this](TPlainImageWindow& window) { AutoSizeSelection(window, false); }); });
  autoGrow_ = AddNamedItem(edit, "EditAutoGrowSelectionItem", "Auto grow selection");
  connect(autoGrow_, &QAction::triggered, this,
          [this] { OnActive([this](TPlainImageWindow& window) { AutoSizeSelection(window, true); }); });
}

void TDocumentWindowCommands::AddToWindowMenu(QMenu* window) {
  alignZoom_ = AddNamedItem(window, "WindowAlignZoomItem", "Align zoom and positions");
  connect(alignZoom_, &QAction::triggered, this,
          [this] { OnActive([this](TPlainImageWindow& active) { AlignOtherWindows(active); }); });
  closeAll_ = AddNamedItem(window, "WindowCloseAllItem", "Close all");
  connect(closeAll_, &QAction::triggered, workspace_, &QMdiArea::closeAllSubWindows);
}

void TDocumentWindowCommands::Update() {
  TPlainImageWindow* window = ActiveWindow();
  const bool any = window != nullptr;
  for (QAction* action : {close_, selectAll_, autoShrink_, autoGrow_, closeAll_})
    if (action) action->setEnabled(any);
  // Short-circuit evaluation dereferences window only when one is active; inverting needs an
  // existing selection.
  if (invertSelection_) invertSelection_->setEnabled(any && window->Document().HasSelection());
  // Aligning needs another sub-window, counted over all sub-windows, image or not.
  if (alignZoom_) alignZoom_->setEnabled(any && workspace_->subWindowList().size() > 1);
  if (fade_) {
    // A null document gives the state for no active window.
    const TCommandState fade = UndoCommandsState(any ? &window->Document() : nullptr).fade;
    fade_->setText(ToQt(fade.caption));
    fade_->setEnabled(fade.enabled);
  }
}

TPlainImageWindow* TDocumentWindowCommands::ActiveWindow() const {
  const QMdiSubWindow* active = workspace_->activeSubWindow();
  // Sub-windows holding other widgets count as no active image window.
  return active ? qobject_cast<TPlainImageWindow*>(active->widget()) : nullptr;
}

void TDocumentWindowCommands::OnActive(const std::function<void(TPlainImageWindow&)>& command) {
  TPlainImageWindow* window = ActiveWindow();
  if (!window) return;
  try {
    command(*window);
  } catch (...) {
    ShowException(std::current_exception(), "TMainForm");
  }
  if (changed_) changed_();
}

void TDocumentWindowCommands::AutoSizeSelection(TPlainImageWindow& window, bool grow) {
  TImageDocument& document = window.Document();
  // Mask selections are resized by the mask functions and need a repaint; rectangle selections are
  // resized by the window itself.
  if (document.HasMaskSelection()) {
    grow ? AutoGrowMask(document) : AutoShrinkMask(document);
    window.Refresh();
  } else if (grow) {
    window.AutoGrowSelection();
  } else {
    window.AutoShrinkSelection();
  }
}

void TDocumentWindowCommands::AlignOtherWindows(TPlainImageWindow& active) {
  // Every other image window takes the active one's zoom and position; non-image sub-windows are
  // skipped.
  for (QMdiSubWindow* sub : workspace_->subWindowList())
    if (auto* other = qobject_cast<TPlainImageWindow*>(sub->widget()); other && other != &active)
      other->AlignTo(active);
}

}  // namespace pixtrel
