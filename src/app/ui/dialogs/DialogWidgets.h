#pragma once
// Small widget builders the dialogs share.
#include <QString>

#include "app/operations/catalogue/CommandRow.h"

class QDialog;
class QDialogButtonBox;
class QLineEdit;
class QPushButton;

namespace pixtrel {

// OK (the default button, returned in Ok) and Cancel, wired to accept and reject Dialog.
QDialogButtonBox* OkCancelButtons(QDialog* dialog, QPushButton*& ok);

// A line edit with an object name, for tests and style sheets to find.
QLineEdit* NamedEdit(const char* name);

// A catalogue parameter's label as a widget shows it.
QString ParameterLabel(const TParameterSpec& spec);
// The text of Choice in a list or combo box.
QString ChoiceItemText(const TParameterChoice& choice);
// The caption of a radio button for Choice ("&" stays a plain "&", not an accelerator marker).
QString ChoiceCaption(const TParameterChoice& choice);

}  // namespace pixtrel
