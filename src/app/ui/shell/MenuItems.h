#pragma once
// Menu items named for the code that finds them (see MainMenus.h).
#include <QString>

class QAction;
class QMenu;

namespace pixtrel {

// Appends an item captioned Caption whose object name is Name.
QAction* AddItem(QMenu* menu, const char* name, const QString& caption);

}  // namespace pixtrel
