#pragma once
// The questions Zelvik asks the user (file dialogs, error boxes, modal windows) go through this
// interface, so that tests answer them without a modal loop.

#include <QString>

class QDialog;
class QWidget;

namespace zelvik {

struct FileDialogSpec {
  QString defaultName;    // file name proposed in a save dialog
  QString defaultSuffix;  // added when the user types a name without one
  QString filter;         // Qt name filter, e.g. "PNG File (*.png)"
  bool confirmOverwrite = false;
};

class TUserPrompts {
public:
  virtual ~TUserPrompts() = default;
  // The chosen path, or an empty string when the user cancels.
  virtual QString AskSaveFile(const FileDialogSpec& spec) = 0;
  virtual QString AskOpenFile(const FileDialogSpec& spec) = 0;
  virtual void ShowError(const QString& message) = 0;
  virtual void ShowModal(QDialog& dialog) = 0;
};

// The real prompts: Qt's file dialogs and message boxes.
class TQtUserPrompts : public TUserPrompts {
public:
  QString AskSaveFile(const FileDialogSpec& spec) override;
  QString AskOpenFile(const FileDialogSpec& spec) override;
  void ShowError(const QString& message) override;
  void ShowModal(QDialog& dialog) override;
};

}  // namespace zelvik
