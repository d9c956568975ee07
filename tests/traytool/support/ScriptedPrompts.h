#pragma once
// Answers the user prompts from a script: queued file names (an empty one cancels), a record of
// the dialogs asked for, errors shown and modal windows opened.

#include <QDialog>
#include <QStringList>
#include <QVector>
#include <functional>

#include "UserPrompts.h"

namespace zelvik::test {

class TScriptedPrompts : public TUserPrompts {
public:
  QStringList fileAnswers;
  QVector<FileDialogSpec> askedSaves;
  QVector<FileDialogSpec> askedOpens;
  QStringList errors;
  QStringList modalWindows;
  std::function<void()> whileAskingSave;  // runs when the save dialog would be on screen

  QString AskSaveFile(const FileDialogSpec& spec) override {
    askedSaves << spec;
    if (whileAskingSave) whileAskingSave();
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
  }
  QString AskOpenFile(const FileDialogSpec& spec) override {
    askedOpens << spec;
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
  }
  void ShowError(const QString& message) override { errors << message; }
  void ShowModal(QDialog& dialog) override { modalWindows << dialog.objectName(); }
};

}  // namespace zelvik::test
