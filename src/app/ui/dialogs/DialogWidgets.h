#pragma once
// Small widget builders the dialogs share.
class QDialog;
class QDialogButtonBox;
class QLineEdit;
class QPushButton;

namespace pixtrel {

// OK (the default button, returned in Ok) and Cancel, wired to accept and reject Dialog.
QDialogButtonBox* OkCancelButtons(QDialog* dialog, QPushButton*& ok);

// A line edit with an object name, for tests and style sheets to find.
QLineEdit* NamedEdit(const char* name);

}  // namespace pixtrel
