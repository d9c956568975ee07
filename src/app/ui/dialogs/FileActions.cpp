/*
 * Wraps the file dialogs around an action. A cancelled dialog runs no action. A chosen file goes
 * to the action, and any std::exception it raises is shown as a message instead of propagating.
 */
#include "app/ui/dialogs/FileActions.h"

#include <QFileInfo>
#include <exception>

#include "app/ui/dialogs/MessageDialog.h"
#include "app/ui/formats/FileDialogs.h"

namespace pixtrel {

namespace {

void RunShowingErrors(const TFileAction& action, const QString& fileName, QWidget* parent) {
  try {
    action(fileName);
  } catch (const std::exception& e) {
    ShowMessage(QString::fromUtf8(e.what()), parent);
  }
}

}  // namespace

void LoadThroughDialog(const QString& startPath, const QString& filter, QWidget* parent, const TFileAction& load) {
  QString path = startPath;
  if (OpenFileDialog(path, filter, 0, parent)) RunShowingErrors(load, path, parent);
}

void SaveThroughDialog(const QString& startPath, const QString& filter, const QString& defaultExtension,
                       QWidget* parent, const TFileAction& save) {
  QString path = startPath;
  if (!SaveFileDialog(path, filter, 0, parent)) return;
  // Only a name with no suffix gets the default. With "pal", "pic" becomes "pic.pal", while
  // "pic.txt" is kept as it is.
  if (QFileInfo(path).suffix().isEmpty()) path += "." + defaultExtension;
  RunShowingErrors(save, path, parent);
}

}  // namespace pixtrel
