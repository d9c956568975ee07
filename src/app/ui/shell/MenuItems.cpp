/*
 * Adds a captioned item to a menu and tags it with an object name for later lookup.
 */
#include "app/ui/shell/MenuItems.h"

#include <QAction>
#include <QMenu>

namespace pixtrel {

QAction* AddItem(QMenu* menu, const char* name, const QString& caption) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(name);
  return action;
}

}  // namespace pixtrel
