/*
 * Builds the document-window items of the File, Edit and Window menus and routes most of them to
 * the active window through OnActive. OnActive runs the command through RunOnActiveWindow and then
 * calls the changed callback, so the shell can call Update to re-enable items. Close and "Close
 * all" go straight to the workspace instead. Each action pointer stays null until its AddTo...
 * call, and Update skips null ones. Without SetShellHooks, "Clear selection" fills with black and
 * "Create image from selection" does nothing.
 */
#include "app/ui/document/DocumentWindowCommands.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include "app/document/SelectionImageCommands.h"
#include "app/document/SelectionMaskCommands.h"
#include "app/document/UndoCommands.h"
#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/ui/dialogs/FadeForm.h"
#include "app/ui/document/PlainImageWindow.h"
#include "app/ui/shell/MenuItems.h"
#include "app/ui/shell/QtText.h"

namespace pixtrel {

TDocumentWindowCommands::TDocumentWindowCommands(QMdiArea* workspace, std::function<void()> changed, QObject* parent)
    : QObject(parent), workspace_(workspace), changed_(std::move(changed)) {}

// Either hook may be empty; the commands that use it check before calling.
void TDocumentWindowCommands::SetShellHooks(std::function<TColor()> leftButtonColor,
                                            std::function<void(TPlainImageWindow*)> showNewWindow) {
  leftButtonColor_ = std::move(leftButtonColor);
  showNewWindow_ = std::move(showNewWindow);
}

void TDocumentWindowCommands::AddToFileMenu(QMenu* file) {
  close_ = AddItem(file, "FileCloseItem", "&Close");
  close_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
  // Close bypasses OnActive, so the changed callback is not called for it.
  connect(close_, &QAction::triggered, workspace_, &QMdiArea::closeActiveSubWindow);
}

void TDocumentWindowCommands::AddToEditMenu(QMenu* edit) {
  fade_ = AddItem(edit, "EditFadeItem", "Fade");
  connect(fade_, &QAction::triggered, this,
          [this] { OnActive([this](TPlainImageWindow& window) { RunFadeCommand(window, workspace_->window()); }); });
  selectAll_ = AddItem(edit, "EditSelectAllItem", "Select all");
  selectAll_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  connect(selectAll_, &QAction::triggered, this, [this] {
    OnActive([](TPlainImageWindow& window) {
      const TLinearBitmap& image = window.Document().Image();
      // The corners are inclusive: a 640 by 480 image gives 0,0 to 639,479.
      window.SetSelection(TSelectionRect{0, 0, image.Width() - 1, image.Height() - 1});
      // The window's selection is copied into the document so both hold the same rectangle.
      window.Document().SetSelection(window.Selection());
    });
  });
  invertSelection_ = AddItem(edit, "EditInvertSelectionItem", "Invert selection");
  connect(invertSelection_, &QAction::triggered, this, [this] {
    OnActive([](TPlainImageWindow& window) {
      InvertSelection(window.Document());
      // The document's selection changed behind the window, so the window is redrawn.
      window.Refresh();
    });
  });
  AddSelectionImageCommands(edit);
  autoShrink_ = AddItem(edit, "EditAutoShrinkSelectionItem", "Auto shrink selection");
  connect(autoShrink_, &QAction::triggered, this,
          [this] { OnActive([this](TPlainImageWindow& window) { AutoSizeSelection(window, false); }); });
  autoGrow_ = AddItem(edit, "EditAutoGrowSelectionItem", "Auto grow selection");
  connect(autoGrow_, &QAction::triggered, this,
          [this] { OnActive([this](TPlainImageWindow& window) { AutoSizeSelection(window, true); }); });
}

void TDocumentWindowCommands::AddSelectionImageCommands(QMenu* edit) {
  crop_ = AddItem(edit, "EditCropItem", "Crop");
  crop_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_X));  // as in other editors' "Crop to selection"
  connect(crop_, &QAction::triggered, this, [this] {
    OnActive([](TPlainImageWindow& window) {
      CropToSelection(window.Document());
      window.Refresh();
    });
  });
  imageFromSelection_ = AddItem(edit, "EditImageFromSelectionItem", "Create image from selection");
  connect(imageFromSelection_, &QAction::triggered, this,
          [this] { OnActive([this](TPlainImageWindow& window) { ShowSelectionMaskImage(window); }); });
  clearSelection_ = AddItem(edit, "EditClearSelectionItem", "Clear selection");
  clearSelection_->setStatusTip("Clear selection using active color");
  clearSelection_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
  connect(clearSelection_, &QAction::triggered, this, [this] {
    OnActive([this](TPlainImageWindow& window) {
      // With no colour hook the cleared area is filled with black.
      ClearSelection(window.Document(), leftButtonColor_ ? leftButtonColor_() : MakeColor(0, 0, 0));
      window.Refresh();
    });
  });
}

void TDocumentWindowCommands::ShowSelectionMaskImage(TPlainImageWindow& window) {
  // Without a hook to show it, no image is built.
  if (!showNewWindow_) return;
  TImageDocument& document = window.Document();
  const QString name = ToQt(SelectionMaskImageName(document.FileName()));
  // The new window is made with new and handed to the hook, marked as created rather than loaded.
  showNewWindow_(new TPlainImageWindow(SelectionMaskImage(document), name, TPlainImageWindow::TOrigin::Created));
}

void TDocumentWindowCommands::AddToWindowMenu(QMenu* window) {
  alignZoom_ = AddItem(window, "WindowAlignZoomItem", "Align zoom and positions");
  connect(alignZoom_, &QAction::triggered, this,
          [this] { OnActive([this](TPlainImageWindow& active) { AlignOtherWindows(active); }); });
  closeAll_ = AddItem(window, "WindowCloseAllItem", "Close all");
  // "Close all" also bypasses OnActive and the changed callback.
  connect(closeAll_, &QAction::triggered, workspace_, &QMdiArea::closeAllSubWindows);
}

void TDocumentWindowCommands::Update() {
  TPlainImageWindow* window = ActiveWindow();
  const bool any = window != nullptr;
  // These items need only an active window.
  for (QAction* action : {close_, selectAll_, autoShrink_, autoGrow_, closeAll_})
    if (action) action->setEnabled(any);
  // Window is dereferenced only when Any is true, thanks to the short-circuit.
  if (invertSelection_) invertSelection_->setEnabled(any && window->Document().HasSelection());
  const TWindowState state = ActiveWindowState(*workspace_);
  for (auto [action, command] :
       {std::pair{crop_, TCommandId::Crop}, std::pair{imageFromSelection_, TCommandId::CreateImageFromSelection},
        std::pair{clearSelection_, TCommandId::ClearSelection}})
    if (action) action->setEnabled(IsCommandEnabled(CommandRow(command), state));
  // The list counts every sub-window, so one other window of any kind enables alignment.
  if (alignZoom_) alignZoom_->setEnabled(any && workspace_->subWindowList().size() > 1);
  if (fade_) {
    // With no active window a null document is passed, and the fade state decides both caption and
    // enabling.
    const TCommandState fade = UndoCommandsState(any ? &window->Document() : nullptr).fade;
    fade_->setText(ToQt(fade.caption));
    fade_->setEnabled(fade.enabled);
  }
}

TPlainImageWindow* TDocumentWindowCommands::ActiveWindow() const { return ActiveDocumentWindow(*workspace_); }

void TDocumentWindowCommands::OnActive(const std::function<void(TPlainImageWindow&)>& command) {
  // Without an active window the changed callback is not called either.
  if (!ActiveWindow()) return;
  RunOnActiveWindow(*workspace_, command);
  if (changed_) changed_();
}

void TDocumentWindowCommands::AutoSizeSelection(TPlainImageWindow& window, bool grow) {
  TImageDocument& document = window.Document();
  // A mask selection lives in the document and is changed there, so the window must be refreshed;
  // a rectangle selection is changed by the window's own view.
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
  // Sub-windows that hold no document window are skipped, and so is the active one.
  for (QMdiSubWindow* sub : workspace_->subWindowList())
    if (auto* other = qobject_cast<TPlainImageWindow*>(sub->widget()); other && other != &active)
      other->AlignTo(active);
}

}  // namespace pixtrel
