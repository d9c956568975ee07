// Processing plug-ins' commands in a main window's menus: where new menus go, shared paths,
// short-cuts, and a command's run on the active image window.
#include "app/ui/shell/PluginMenuShell.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <filesystem>
#include <string>

#include "app/ui/shell/MainMenus.h"
#include "plugins/ProcessingPlugins.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

// The texts of the actions in menu order, so a whole menu bar can be compared with one list.
QStringList Captions(const QList<QAction*>& actions) {
  QStringList captions;
  for (QAction* action : actions) captions << action->text();
  return captions;
}

TEST(PluginMenuShell, CommandsOfTwoLibrariesShareTheirMenusAfterOperations) {
  QMainWindow window;
  auto* workspace = new QMdiArea(&window);
  window.setCentralWidget(workspace);
  // Each menu's caption is its object name with "Menu" removed. This gives the File, Operations
  // and Help that the check below expects. Both the menu and its menu action carry the name.
  for (const char* name : {menu_names::kFileMenu, menu_names::kOperationsMenu, menu_names::kHelpMenu}) {
    QMenu* menu = window.menuBar()->addMenu(QString(name).remove("Menu"));
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
  }
  QString openFilter;
  TPluginShellHooks hooks;
  // Hooks: guarded runs the command directly, and there is never an active image window. Each open
  // filter a plug-in adds is appended to openFilter.
  hooks.guarded = [](const std::function<void()>& action) { action(); };
  hooks.activeImageWindow = [] { return nullptr; };
  hooks.appendOpenFilter = [&](const QString& filter) { openFilter += filter; };
  TPluginMenuShell shell(window, *workspace, hooks);
  // The host is built over the shell, and then the shell is given the host. Both exist before any
  // plug-in loads.
  TProcessingPluginHost host(shell);
  shell.SetHost(&host);

  testing::TempDir folder;
  // The same built plug-in is copied under two names, so two libraries with identical commands are
  // loaded. Any load message other than empty fails the test.
  const std::string built = std::string(PIXTREL_BIN_DIR) + "/test-plugins/fake_processing/fake.so";
  std::filesystem::copy_file(built, folder.File("a.so"));
  std::filesystem::copy_file(built, folder.File("b.so"));
  host.LoadPlugins(folder.Path().string(),
                   [](const std::string&, const std::string& message) { EXPECT_EQ(message, ""); });

  // The new Filters menu goes after Operations and before Help.
  EXPECT_EQ(Captions(window.menuBar()->actions()), (QStringList{"File", "Operations", "Filters", "Help"}));
  QMenu* filters = window.menuBar()->actions()[2]->menu();
  ASSERT_NE(filters, nullptr);
  // Both libraries share the one Filters menu and the one submenu under it, instead of adding a
  // second.
  ASSERT_EQ(filters->actions().size(), 1);
  QMenu* fake = filters->actions()[0]->menu();
  ASSERT_NE(fake, nullptr);
  const QList<QAction*> commands = fake->actions();
  ASSERT_EQ(commands.size(), 14);
  EXPECT_EQ(commands[0]->text(), "Fake 1...");
  // The first command gets Shift+F1 and the twelfth gets Shift+F12. The thirteenth has no
  // shortcut.
  EXPECT_EQ(commands[0]->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F1));
  EXPECT_EQ(commands[11]->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F12));
  EXPECT_TRUE(commands[12]->shortcut().isEmpty());
  // Each library appends its own filter, so the same text appears twice, each copy ending in "|".
  EXPECT_EQ(openFilter, "Raw photo (*.raw)|*.raw|Raw photo (*.raw)|*.raw|");
}

}  // namespace
}  // namespace pixtrel
