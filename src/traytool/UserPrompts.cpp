/*
 * Implements the prompts with Qt. One helper runs a modal QFileDialog for both save and open and
 * returns the first selected path, or an empty string.
 */
#include "UserPrompts.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace zelvik {

namespace {

QString RunFileDialog(const FileDialogSpec& spec, QFileDialog::AcceptMode mode) {
  QFileDialog dialog;
  dialog.setAcceptMode(mode);
  // Save accepts a name that does not exist yet; open requires an existing file.
  dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setNameFilter(spec.filter);
  dialog.setDefaultSuffix(spec.defaultSuffix);
  if (!spec.defaultName.isEmpty()) dialog.selectFile(spec.defaultName);
  // The overwrite question appears only when the spec asks for it.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !spec.confirmOverwrite);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

}  // namespace

QString TQtUserPrompts::AskSaveFile(const FileDialogSpec& spec) { return RunFileDialog(spec, QFileDialog::AcceptSave); }

QString TQtUserPrompts::AskOpenFile(const FileDialogSpec& spec) { return RunFileDialog(spec, QFileDialog::AcceptOpen); }

void TQtUserPrompts::ShowError(const QString& message) {
  // The error box has no parent window and blocks until it is closed.
  QMessageBox::critical(nullptr, QStringLiteral("Zelvik"), message);
}

void TQtUserPrompts::ShowModal(QDialog& dialog) { dialog.exec(); }

}  // namespace zelvik
