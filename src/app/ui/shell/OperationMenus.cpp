/*
 * Turns the operation catalogue into nested menus and keeps their enabled state current.
 * BuildCatalogueMenu takes the rows whose menu path is the top name or lies below it, creates the
 * submenus on first use, and adds one action per row with the row's command id in its data. Every
 * action starts disabled until UpdateCatalogueActions is given a window's state, and triggering an
 * action calls the run callback with that id.
 */
#include "app/ui/shell/OperationMenus.h"

#include <QAction>
#include <QMenu>
#include <map>

#include "app/document/MapCommands.h"
#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/translation/ResourceStrings.h"
#include "app/ui/shell/QtText.h"
#include "base/TextFormat.h"

namespace pixtrel {

namespace {

// The window kind that RunnableIn treats as a map window.
constexpr uint8_t kMapWindowKind = 4;

// The submenu at Path below Top ("" is Top itself), made on first use.
QMenu* SubmenuAt(QMenu* top, std::string_view path, std::map<std::string, QMenu*>& made) {
  if (path.empty()) return top;
  auto found = made.find(std::string(path));
  if (found != made.end()) return found->second;
  const size_t slash = path.rfind('/');
  // Missing parents are made first by recursion: for "Filters/Edge detection", "Filters" is found
  // or made before its child.
  QMenu* parent = slash == std::string_view::npos ? top : SubmenuAt(top, path.substr(0, slash), made);
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  QMenu* menu = parent->addMenu(ToQt(std::string(name)));
  // Named for translation: "Menu_" and the path below the top ("Filters/Edge detection" ->
  // "Menu_filters-edge-detection").
  menu->setObjectName(ToQt("Menu_" + HyphenatedName(path)));
  menu->menuAction()->setObjectName(menu->objectName());
  menu->setToolTipsVisible(true);
  // Remembered by full path, so later rows in the same submenu reuse it instead of adding a
  // duplicate.
  made[std::string(path)] = menu;
  return menu;
}

bool Runnable(const TCommandRow& row) {
  // Runnable when the row has an image or map handler, or when the shell itself carries the
  // command out.
  return row.handler != nullptr || row.mapHandler != nullptr || IsShellOperation(row.id);
}

// A map window runs only the commands of its own dispatcher.
bool RunnableIn(const TCommandRow& row, const TWindowState& state) {
  return state.kind == kMapWindowKind ? IsMapCommand(row.id) : Runnable(row);
}

}  // namespace

bool IsShellOperation(TCommandId command) {
  return command == TCommandId::SplitColorPlanes || command == TCommandId::Characterize ||
         command == TCommandId::CombineImages;
}

QList<QAction*> BuildCatalogueMenu(QMenu* top, std::string_view topName, const std::function<void(TCommandId)>& run) {
  QList<QAction*> actions;
  std::map<std::string, QMenu*> made;
  top->setToolTipsVisible(true);
  for (const TCommandRow& row : OperationCatalogue()) {
    // Together with the '/' test below, topName "Filter" takes "Filter" and "Filter/Blur" but not
    // "Filters/Blur".
    if (!row.menu.starts_with(topName)) continue;
    std::string_view rest = row.menu.substr(topName.size());
    if (!rest.empty() && rest.front() != '/') continue;
    if (!rest.empty()) rest.remove_prefix(1);
    QMenu* menu = SubmenuAt(top, rest, made);
    QAction* action = menu->addAction(ToQt(std::string(row.caption)));
    action->setObjectName(ToQt("Command_" + CliName(row)));
    // CommandOf reads the id back from this data.
    action->setData(static_cast<int>(row.id));
    if (!Runnable(row)) {
      const QString notYet = ToQt(TranslatedMessage(kNotAvailableYet));
      action->setToolTip(notYet);
      action->setStatusTip(notYet);
    }
    action->setEnabled(false);
    const TCommandId id = row.id;
    // The action is the connection's context, so the connection ends when the action is deleted.
    QObject::connect(action, &QAction::triggered, action, [run, id] { run(id); });
    actions.push_back(action);
  }
  return actions;
}

void UpdateCatalogueActions(const QList<QAction*>& actions, const TWindowState& state) {
  for (QAction* action : actions) {
    const TCommandRow& row = CommandRow(CommandOf(action));
    // A row that cannot run in this kind of window stays disabled, whatever IsCommandEnabled says.
    action->setEnabled(RunnableIn(row, state) && IsCommandEnabled(row, state));
  }
}

TCommandId CommandOf(const QAction* action) { return static_cast<TCommandId>(action->data().toInt()); }

}  // namespace pixtrel
