#pragma once
// Menus and actions generated from the command catalogue. An action knows its command only by
// TCommandId (in its data); triggering it calls Run with that id.
#include <QList>
#include <functional>
#include <string_view>

#include "app/operations/catalogue/CommandEnabling.h"
#include "app/operations/catalogue/CommandId.h"

class QAction;
class QMenu;

namespace pixtrel {

// Adds every row whose menu path starts with TopName to Top (submenus made as the paths ask),
// in catalogue order. Each action is named "Command_" + its CLI name and each submenu "Menu_" +
// its path hyphenated (the keys of their translations). A command whose handler
// has not landed yet stays disabled with the tip "Not available yet".
QList<QAction*> BuildCatalogueMenu(QMenu* top, std::string_view topName, const std::function<void(TCommandId)>& run);

// Enables the actions for the workspace state (commands without a handler stay disabled).
void UpdateCatalogueActions(const QList<QAction*>& actions, const TWindowState& state);

// Commands of the operation menus the main window runs itself (they make new documents) rather
// than through the image dispatcher.
bool IsShellOperation(TCommandId command);

// The command of an action made by BuildCatalogueMenu.
TCommandId CommandOf(const QAction* action);

}  // namespace pixtrel
