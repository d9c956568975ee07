/*
 * Builds the View and Window menu items that act on the active document window, plus the Window
 * menu's list of open windows. Each command runs through OnActive, which hands the active
 * TPlainImageWindow to a lambda; Update enables the items depending on whether such a window
 * exists. Fullscreen keeps state between toggles: the main window's maximised flag and the tool
 * bars it hid, so that the second toggle can restore them. The window list is rebuilt every time
 * the Window menu opens, so it always matches the current sub windows.
 */
#include "app/ui/document/ViewCommands.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolBar>
#include <functional>

#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/ui/document/DocumentPlacement.h"
#include "app/ui/document/ImageInformationForm.h"
#include "app/ui/document/PlainImageWindow.h"
#include "app/ui/shell/MenuItems.h"

namespace pixtrel {

TViewCommands::TViewCommands(QMdiArea* workspace, QObject* parent) : QObject(parent), workspace_(workspace) {}

void TViewCommands::AddToViewMenu(QMenu* view) {
  QAction* zoomIn = AddItem(view, "ViewZoomInItem", "Zoom in");
  zoomIn->setShortcut(QKeySequence::ZoomIn);
  connect(zoomIn, &QAction::triggered, this, [this] { OnActive([](TPlainImageWindow& w) { w.ZoomStep(true); }); });
  QAction* zoomOut = AddItem(view, "ViewZoomOutItem", "Zoom out");
  zoomOut->setShortcut(QKeySequence::ZoomOut);
  connect(zoomOut, &QAction::triggered, this, [this] { OnActive([](TPlainImageWindow& w) { w.ZoomStep(false); }); });
  QAction* actualSize = AddItem(view, "ViewActualSizeItem", "Zoom 1:1");
  actualSize->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_1));
  connect(actualSize, &QAction::triggered, this, [this] { OnActive([](TPlainImageWindow& w) { w.SetZoom(1); }); });
  QAction* fit = AddItem(view, "ViewFitToWindowItem", "Fit to window");
  fit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
  // The active sub window is looked up again inside the command because FitDocumentWindow needs
  // both the sub window frame and the document window it holds.
  connect(fit, &QAction::triggered, this, [this] {
    OnActive([this](TPlainImageWindow& window) {
      if (QMdiSubWindow* sub = workspace_->activeSubWindow()) FitDocumentWindow(*workspace_, *sub, window);
    });
  });
  // Update enables or disables these items together, depending on whether a document window is
  // active.
  activeWindowItems_ << zoomIn << zoomOut << actualSize << fit;
  view->addSeparator();
  imageInformation_ = AddItem(view, "ViewImageInformationItem", "Show image information");
  imageInformation_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
  connect(imageInformation_, &QAction::triggered, this, [this] {
    OnActive(
        [this](TPlainImageWindow& window) { TImageInformationForm(window.Document(), workspace_->window()).exec(); });
  });
  // Sets the enabled state of the new items at once, before any window change calls Update.
  Update();
}

void TViewCommands::AddToWindowMenu(QMenu* window) {
  QAction* autoSize = AddItem(window, "WindowAutoSizeItem", "Auto size window");
  connect(autoSize, &QAction::triggered, this, [this] {
    OnActive([this](TPlainImageWindow& active) {
      if (QMdiSubWindow* sub = workspace_->activeSubWindow()) AutoSizeDocumentWindow(*workspace_, *sub, active);
    });
  });
  activeWindowItems_ << autoSize;
  QAction* fullscreen = AddItem(window, "WindowFullscreenItem", "Fullscreen");
  fullscreen->setShortcut(QKeySequence(Qt::Key_F9));
  fullscreen->setCheckable(true);
  // The check mark is read back from the main window after toggling, so it shows the real state
  // rather than flipping blindly.
  connect(fullscreen, &QAction::triggered, this, [this, fullscreen] {
    ToggleFullscreen();
    fullscreen->setChecked(workspace_->window()->isFullScreen());
  });
  // Rebuilding on aboutToShow keeps the list in step with windows opened, closed or renamed since
  // the menu last opened.
  connect(window, &QMenu::aboutToShow, this, [this, window] { RebuildWindowList(window); });
  Update();
}

void TViewCommands::Update() {
  const bool any = ActiveDocumentWindow(*workspace_) != nullptr;
  for (QAction* action : activeWindowItems_) action->setEnabled(any);
  // The image information item exists only after AddToViewMenu, so Update may run before it. The
  // catalogue's rule for the command decides its state, not just whether a window is active.
  if (imageInformation_)
    imageInformation_->setEnabled(
        IsCommandEnabled(CommandRow(TCommandId::ShowImageInformation), ActiveWindowState(*workspace_)));
}

void TViewCommands::ToggleFullscreen() {
  QWidget* main = workspace_->window();
  // Full is the state being entered: true when going to full screen.
  const bool full = !main->isFullScreen();
  if (full) {
    wasMaximized_ = main->isMaximized();
    // Only bars visible now are hidden and remembered, so bars the user had already hidden stay
    // hidden after leaving full screen.
    for (QToolBar* bar : main->findChildren<QToolBar*>())
      if (bar->isVisible()) {
        bar->hide();
        hiddenToolBars_ << bar;
      }
    main->showFullScreen();
  } else {
    // The QPointers turn null for tool bars deleted while in full screen, and those are skipped.
    for (const QPointer<QToolBar>& bar : hiddenToolBars_)
      if (bar) bar->show();
    hiddenToolBars_.clear();
    wasMaximized_ ? main->showMaximized() : main->showNormal();
  }
  // Maximising or restoring every sub window can change which one is active, so the active one is
  // saved here and activated again afterwards.
  QMdiSubWindow* active = workspace_->activeSubWindow();
  for (QMdiSubWindow* sub : workspace_->subWindowList(QMdiArea::StackingOrder))
    full ? sub->showMaximized() : sub->showNormal();
  if (active) workspace_->setActiveSubWindow(active);
}

void TViewCommands::OnActive(const std::function<void(TPlainImageWindow&)>& command) {
  RunOnActiveWindow(*workspace_, command);
}

void TViewCommands::RebuildWindowList(QMenu* menu) {
  // The items from the last opening are removed from the menu and deleted later, not at once.
  for (QAction* item : windowListItems_) {
    menu->removeAction(item);
    item->deleteLater();
  }
  windowListItems_.clear();
  const QList<QMdiSubWindow*> windows = workspace_->subWindowList(QMdiArea::CreationOrder);
  if (windows.isEmpty()) return;
  // The separator is stored with the items, so the next rebuild removes it too.
  windowListItems_ << menu->addSeparator();
  for (qsizetype i = 0; i < windows.size(); ++i) {
    QMdiSubWindow* sub = windows[i];
    // The first nine get a digit to pick them by.
    const QString prefix = i < 9 ? QString("&%1 ").arg(i + 1) : QString();
    // Each '&' in the title is doubled so it shows as a character instead of marking a shortcut
    // letter; the tenth and later windows get no digit.
    QAction* item = menu->addAction(prefix + QString(sub->windowTitle()).replace('&', "&&"));
    item->setObjectName("WindowListItem");
    item->setCheckable(true);
    item->setChecked(sub == workspace_->activeSubWindow());
    // The QPointer lets an item whose window has closed since the menu was built do nothing.
    connect(item, &QAction::triggered, this, [this, target = QPointer<QMdiSubWindow>(sub)] {
      if (target) workspace_->setActiveSubWindow(target);
    });
    windowListItems_ << item;
  }
}

}  // namespace pixtrel
