#pragma once
// A file chosen in the open or save dialog and handed to an action; an error of the action is
// shown to the user and leaves the dialog's owner as it was.
#include <QString>
#include <functional>

class QWidget;

namespace pixtrel {

using TFileAction = std::function<void(const QString& fileName)>;

// The open dialog at StartPath with Filter, then Load with the chosen file.
void LoadThroughDialog(const QString& startPath, const QString& filter, QWidget* parent, const TFileAction& load);

// The save dialog at StartPath with Filter, then Save with the chosen file; a name without an
// extension gets DefaultExtension (without the dot).
void SaveThroughDialog(const QString& startPath, const QString& filter, const QString& defaultExtension,
                       QWidget* parent, const TFileAction& save);

}  // namespace pixtrel
