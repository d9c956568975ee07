#pragma once
// Small widget builders the dialogs share.
#include <QString>

#include "app/operations/catalogue/CommandRow.h"

class QButtonGroup;
class QDialog;
class QGroupBox;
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
// A group box titled with the enumeration's label, one radio button per choice (button id i
// for choice i, standing for minimum + i), the one for Value checked. Group is set to the
// buttons' group, owned by the box.
QGroupBox* ChoiceGroupBox(const TParameterSpec& spec, double value, QButtonGroup*& group);

}  // namespace pixtrel
