/*
 * Adds three Edit items and fills the Select from image submenu with matching windows. Every
 * command goes through OnActive, which does nothing without an active document window and calls
 * changed_ afterwards. Colours and gamma come from the callbacks when a command fires, not when
 * the menu is built. Update sets what is enabled: colour selection only for a Bgr24 image, paste
 * whenever a document window is active, and clearing outside only when it has a selection.
 */
#include "app/ui/document/SelectionSourceCommands.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

#include "app/document/PasteToSelection.h"
#include "app/document/SelectionMaskCommands.h"
#include "app/ui/document/ClipboardCommands.h"
#include "app/ui/document/PlainImageWindow.h"
#include "app/ui/document/SelectFromColorForm.h"
#include "app/ui/shell/MenuItems.h"

namespace pixtrel {

TSelectionSourceCommands::TSelectionSourceCommands(QMdiArea* workspace, std::function<TColor()> leftButtonColor,
                                                   std::function<double()> gamma, std::function<void()> changed,
                                                   QObject* parent)
    : QObject(parent),
      workspace_(workspace),
      leftButtonColor_(std::move(leftButtonColor)),
      gamma_(std::move(gamma)),
      changed_(std::move(changed)) {}

void TSelectionSourceCommands::AddToEditMenu(QMenu* edit, QMenu* selectFromImage) {
  // The submenu is rebuilt each time it opens, so it follows the windows open at that moment.
  connect(selectFromImage, &QMenu::aboutToShow, this, [this, selectFromImage] { ListImagesIn(selectFromImage); });
  selectFromColors_ = AddItem(edit, "EditSelectFromColorsItem", "Select from colors...");
  connect(selectFromColors_, &QAction::triggered, this, [this] {
    OnActive([this](TPlainImageWindow& window) {
      // The modal dialog lives on the stack, is parented to the workspace's top-level window and
      // starts from the current left button colour.
      TSelectFromColorForm form(window, leftButtonColor_(), workspace_->window());
      form.exec();
    });
  });
  pasteToSelection_ = AddItem(edit, "EditPasteToSelectionItem", "Paste to selection");
  pasteToSelection_->setStatusTip(
      "Paste clipboard contents to selection in active window.  If no selection exists, one is created.");
  connect(pasteToSelection_, &QAction::triggered, this, [this] {
    OnActive([this](TPlainImageWindow& window) {
      // The paste lands at the image point shown at the view's top-left, using the gamma read at
      // that moment.
      PasteToSelection(window.Document(), ReadClipboardImage(QApplication::clipboard()->mimeData()),
                       window.TopLeftImagePoint(), gamma_());
      window.Refresh();
    });
  });
  clearOutside_ = AddItem(edit, "EditClearOutsideSelectionItem", "Clear outside selection");
  clearOutside_->setStatusTip("Clear outside selection using active color");
  connect(clearOutside_, &QAction::triggered, this, [this] {
    OnActive([this](TPlainImageWindow& window) {
      ClearOutsideSelection(window.Document(), leftButtonColor_());
      window.Refresh();
    });
  });
}

// Every other open 8-bit image of the active image's size, by file name without folder.
void TSelectionSourceCommands::ListImagesIn(QMenu* menu) {
  const QList<QAction*> items = menu->actions();
  // Index 0 is kept: it is the placeholder whose visibility is set at the end. The old items are
  // deleted later rather than at once, since one of them may still be delivering its signal.
  for (qsizetype i = 1; i < items.size(); ++i) {
    menu->removeAction(items[i]);
    items[i]->deleteLater();
  }
  TPlainImageWindow* active = ActiveDocumentWindow(*workspace_);
  int listed = 0;
  for (QMdiSubWindow* sub : workspace_->subWindowList()) {
    auto* source = qobject_cast<TPlainImageWindow*>(sub->widget());
    // With no active document window nothing is listed and the placeholder shows.
    if (!active || !source || source == active) continue;
    const TLinearBitmap& image = source->Document().Image();
    const TLinearBitmap& target = active->Document().Image();
    // With an active 640×480 image, an Indexed8 source of 640×480 is listed; a Bgr24 one, or one
    // of 640×481, is skipped.
    if (image.PixelFormat() != TPixelFormat::Indexed8 || image.Width() != target.Width() ||
        image.Height() != target.Height())
      continue;
    QAction* item = menu->addAction(QFileInfo(source->FilePath()).fileName());
    item->setObjectName("SelectFromImageItem");
    // A QPointer becomes null if the source window closes after the menu was built; the check
    // below then makes the item do nothing.
    const QPointer<TPlainImageWindow> from(source);
    connect(item, &QAction::triggered, this, [this, from] {
      OnActive([from](TPlainImageWindow& window) {
        if (!from) return;
        SelectFromImage(window.Document(), from->Document().Image());
        window.Refresh();
      });
    });
    ++listed;
  }
  // A menu with no actions has no placeholder to show or hide.
  if (!items.isEmpty()) items[0]->setVisible(listed == 0);
}

void TSelectionSourceCommands::Update() {
  TPlainImageWindow* window = ActiveDocumentWindow(*workspace_);
  const bool colour = window && window->Document().Image().PixelFormat() == TPixelFormat::Bgr24;
  if (selectFromColors_) selectFromColors_->setEnabled(colour);
  if (pasteToSelection_) pasteToSelection_->setEnabled(window != nullptr);
  if (clearOutside_) clearOutside_->setEnabled(window && window->Document().HasSelection());
}

void TSelectionSourceCommands::OnActive(const std::function<void(TPlainImageWindow&)>& command) {
  // This check keeps changed_ from running when there is no window. RunOnActiveWindow catches and
  // shows errors, so changed_ also runs after a failed command.
  if (!ActiveDocumentWindow(*workspace_)) return;
  RunOnActiveWindow(*workspace_, command);
  if (changed_) changed_();
}

}  // namespace pixtrel
