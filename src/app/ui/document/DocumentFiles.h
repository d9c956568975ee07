#pragma once
// Save, Save as and Reload of a document window, with their dialogs and questions.
#include <QString>

class QWidget;

namespace pixtrel {

class TLoadQuestions;
class TPlainImageWindow;
struct TShellSettings;

// Saves the window's image to its file, through SaveWindowAs when it belongs to no file (a
// partly loaded image never goes over its source). False when the user cancelled. Errors pass
// on; a failed save leaves the file as it was and the document changed.
bool SaveWindow(TPlainImageWindow& window, TShellSettings& settings, QWidget* parent);
// Asks for a name (starting in the remembered image folder, with the registry's save
// filter) and saves there; the window then belongs to that file, and the folder and the
// extension are remembered. False when the user cancelled.
bool SaveWindowAs(TPlainImageWindow& window, TShellSettings& settings, QWidget* parent);
// Loads the window's file again as an undoable step, after asking when that loses changes;
// Questions answer what the loader asks. False when the user kept the changes.
bool ReloadWindow(TPlainImageWindow& window, TLoadQuestions* questions, QWidget* parent);

}  // namespace pixtrel
