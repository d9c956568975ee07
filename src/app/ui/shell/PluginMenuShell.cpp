/*
 * Adapts the main window to the plug-in shell interface. Plug-in menu entries become QActions,
 * placed in menus that are found or created along their caption path, and each action calls the
 * host's Execute through the guarded hook. The MDI image windows, listed in creation order, serve
 * as the plug-ins' documents by index, and the active one is wrapped in a target that repaints
 * after a commit or revert. Each action is remembered with its plug-in, so removing a plug-in
 * deletes exactly its actions. Requests for evaluator or map windows throw; other requests go to
 * the hooks or the main window.
 */
#include "app/ui/shell/PluginMenuShell.h"

#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>

#include "app/document/ImageDocument.h"
#include "app/document/PluginImageTarget.h"
#include "app/ui/document/PlainImageWindow.h"
#include "app/ui/shell/MainMenus.h"
#include "app/ui/shell/QtText.h"
#include "base/Exceptions.h"
#include "plugins/ImageContainer.h"
#include "plugins/ProcessingPlugins.h"

namespace pixtrel {

namespace {

using namespace menu_names;

// Shift+F1 to Shift+F12; a ShortcutNumber outside 1..12 gets no shortcut.
constexpr int kShortcutKeys = 12;

// Where a new item goes in a menu: after a named item in the menus that have one, else at the
// end (before == null).
QAction* InsertionPoint(QWidget* menu) {
  // The menu bar inserts after the operations menu, and the File, Window and Help menus after
  // their named items; any other menu has no anchor.
  const char* after = nullptr;
  const QString name = menu->objectName();
  if (qobject_cast<QMenuBar*>(menu) != nullptr)
    after = kOperationsMenu;
  else if (name == kFileMenu)
    after = kFilePrintItem;
  else if (name == kWindowMenu)
    after = kUseColorProfileItem;
  else if (name == kHelpMenu)
    after = kHelpExpressionEvaluatorItem;
  if (after == nullptr) return nullptr;
  const QList<QAction*> actions = menu->actions();
  // Returns the action that follows the anchor, so inserting before it puts the new item right
  // after the anchor; when the anchor is last or absent the result is null, which appends.
  for (qsizetype i = 0; i + 1 < actions.size(); ++i)
    if (actions[i]->objectName() == after) return actions[i + 1];
  return nullptr;
}

// Removes every '&' mnemonic marker, so "&Filters" matches the caption "Filters".
QString WithoutHotKey(QString caption) { return caption.remove('&'); }

// Reuses an existing submenu whose visible text equals caption, so plug-ins that share a path part
// share one submenu.
QMenu* SubMenuCaptioned(QWidget* parent, const QString& caption) {
  for (QAction* action : parent->actions())
    if (action->menu() != nullptr && WithoutHotKey(action->text()) == caption) return action->menu();
  return nullptr;
}

// A wrapper that repaints the window after the plug-in's change or its undoing.
class TWindowTarget : public TPluginCommandTarget {
public:
  // Holds the window by reference, so the target must not outlive the window.
  explicit TWindowTarget(TPlainImageWindow& window) : window_(window), image_(window.Document()) {}
  TImageContainer Prepare(const std::string& undoName) override { return image_.Prepare(undoName); }
  void Commit() override {
    image_.Commit();
    window_.Refresh();
  }
  void Revert() override {
    image_.Revert();
    window_.Refresh();
  }

private:
  TPlainImageWindow& window_;
  TPluginImageTarget image_;
};

}  // namespace

TPluginMenuShell::TPluginMenuShell(QMainWindow& mainWindow, QMdiArea& workspace, TPluginShellHooks hooks)
    : mainWindow_(mainWindow), workspace_(workspace), hooks_(std::move(hooks)) {}

// Walks the path one part at a time, reusing or creating each submenu under the previous level; an
// empty path returns null.
QMenu* TPluginMenuShell::MenuForPath(const std::vector<std::string>& path) {
  QWidget* parent = mainWindow_.menuBar();
  QMenu* menu = nullptr;
  for (const std::string& part : path) {
    const QString caption = ToQt(part);
    menu = SubMenuCaptioned(parent, caption);
    if (menu == nullptr) {
      menu = new QMenu(caption, parent);
      QAction* before = InsertionPoint(parent);
      if (auto* bar = qobject_cast<QMenuBar*>(parent))
        bar->insertMenu(before, menu);
      else
        static_cast<QMenu*>(parent)->insertMenu(before, menu);
    }
    parent = menu;
  }
  return menu;
}

void TPluginMenuShell::AddMenuCommand(const TPluginMenuEntry& entry) {
  QMenu* menu = MenuForPath(entry.MenuPath);
  // An empty menu path puts the action straight onto the menu bar.
  QWidget* parent = menu != nullptr ? static_cast<QWidget*>(menu) : mainWindow_.menuBar();
  auto* action = new QAction(ToQt(entry.Caption), parent);
  if (!entry.Hint.empty()) action->setStatusTip(ToQt(entry.Hint));
  if (entry.ShortcutNumber >= 1 && entry.ShortcutNumber <= kShortcutKeys)
    action->setShortcut(QKeySequence(Qt::SHIFT | static_cast<Qt::Key>(Qt::Key_F1 + entry.ShortcutNumber - 1)));
  parent->insertAction(InsertionPoint(parent), action);
  // The outer lambda holds its own copy of entry, so the inner reference stays valid as long as
  // the action lives; using the action as context ends the connection when the action is deleted.
  // Until SetHost runs, triggering does nothing.
  QObject::connect(action, &QAction::triggered, action, [this, entry] {
    hooks_.guarded([this, &entry] {
      if (host_ != nullptr) host_->Execute(entry);
    });
  });
  // Recorded so that RemoveMenuCommands can find this plug-in's actions.
  items_.push_back({entry.Plugin, action});
}

void TPluginMenuShell::RemoveMenuCommands(const TImageProcessingPlugin& plugin) {
  // Deleting a QAction also removes it from every menu that shows it, so erased records leave no
  // menu items behind.
  std::erase_if(items_, [&](const TCommandItem& item) {
    if (item.plugin != &plugin) return false;
    delete item.action;
    return true;
  });
}

void TPluginMenuShell::AppendOpenFilter(const std::string& filter) { hooks_.appendOpenFilter(ToQt(filter)); }

std::vector<TPlainImageWindow*> TPluginMenuShell::ImageWindows() const {
  std::vector<TPlainImageWindow*> windows;
  // Creation order gives each window a stable index, from 0 to DocumentCount()-1, while no window
  // is opened or closed; subwindows that are not image windows are skipped.
  for (QMdiSubWindow* sub : workspace_.subWindowList(QMdiArea::CreationOrder))
    if (auto* window = qobject_cast<TPlainImageWindow*>(sub->widget())) windows.push_back(window);
  return windows;
}

int32_t TPluginMenuShell::DocumentCount() { return static_cast<int32_t>(ImageWindows().size()); }

void TPluginMenuShell::DescribeDocument(int32_t index, TPluginDocumentInfo& info) {
  // at() throws std::out_of_range for an index outside 0..DocumentCount()-1.
  TImageDocument& document = ImageWindows().at(static_cast<size_t>(index))->Document();
  info.Image = BitmapToContainer(document.Image());
  // The caption pointer points into describedCaption_, so it stays valid only until the next
  // DescribeDocument call.
  describedCaption_ = document.FileName();
  info.Caption = describedCaption_.c_str();
  const TSelectionRect& selection = document.Selection();
  info.SelLeft = selection.left;
  info.SelTop = selection.top;
  info.SelRight = selection.right;
  info.SelBottom = selection.bottom;
  // When the document has a mask selection, the mask's pixels travel in the image's Options
  // pointer.
  if (document.HasMaskSelection()) info.Image.Options = reinterpret_cast<char*>(document.GetSelectionMask().Pixels());
}

std::unique_ptr<TPluginCommandTarget> TPluginMenuShell::ActiveTarget() {
  TPlainImageWindow* window = hooks_.activeImageWindow();
  // Null tells the plug-in that there is no active image window to work on.
  if (window == nullptr) return nullptr;
  return std::make_unique<TWindowTarget>(*window);
}

// This program has no evaluator or map windows for plug-ins to open.
void TPluginMenuShell::NewTextDocument(const std::string&, const std::string&) {
  throw Exception("Expression windows cannot be opened by plug-ins");
}

void TPluginMenuShell::NewMapDocument(const std::string&, TComplexMap, bool) {
  throw Exception("Map windows cannot be opened by plug-ins");
}

void TPluginMenuShell::NewImageDocument(const std::string& name, TLinearBitmap image, const uint8_t*) {
  hooks_.showImage(std::move(image), name);
}

void TPluginMenuShell::OpenFile(const std::string& fileName) { hooks_.openFile(ToQt(fileName)); }

void* TPluginMenuShell::MainWindowHandle() { return &mainWindow_; }

int32_t TPluginMenuShell::ProgramVersion() {
  // Joins major and minor into one number: "3.7" gives 307, and a missing or non-numeric part
  // counts as 0.
  const QStringList parts = QStringLiteral(PIXTREL_VERSION).split('.');
  const int major = parts.value(0).toInt();
  const int minor = parts.value(1).toInt();
  return major * 100 + minor;
}

void TPluginMenuShell::ReportProgress(int32_t percent) { hooks_.showProgress(percent); }

void TPluginMenuShell::RepaintAll() {
  for (TPlainImageWindow* window : ImageWindows()) window->Refresh();
  mainWindow_.update();
}

void TPluginMenuShell::RefreshStatus() { mainWindow_.statusBar()->clearMessage(); }

void TPluginMenuShell::ShowError(const std::string& message) {
  QMessageBox::critical(&mainWindow_, mainWindow_.windowTitle(), ToQt(message));
}

}  // namespace pixtrel
