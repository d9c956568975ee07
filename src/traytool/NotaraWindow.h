#pragma once
// Notara, the rich-text notepad: a banner strip over a rich-text editor, a main menu that repeats
// most of the tray menu, and the editor's pop-up menu of text attributes. Documents are RTF,
// read and written by Zelvik's own RTF reader and writer.

#include <QWidget>

#include "ProgramTable.h"

class QMenu;
class QMenuBar;
class QTextEdit;
class QUrl;

namespace zelvik {

class TUserPrompts;

class TNotaraWindow : public QWidget {
  Q_OBJECT

public:
  explicit TNotaraWindow(TUserPrompts& prompts, QWidget* parent = nullptr);

  QTextEdit* Editor() const { return editor_; }
  QMenuBar* MainMenu() const { return mainMenu_; }
  QMenu* EditorMenu() const { return editorMenu_; }

  // Loads an RTF file; on any failure the error is shown and the current text stays.
  bool OpenFile(const QString& path);
  // Saves the text as RTF; on failure the error is shown and an existing file stays intact.
  bool SaveFile(const QString& path);

  // Without a system tray Notara is Zelvik's only window: it gets a taskbar button, and closing
  // it ends the program.
  void BecomeMainWindow();

signals:
  void screenshotRequested();
  void programRequested(zelvik::ZelvikProgram program);
  void shutdownTimerRequested();
  void helpRequested();
  void aboutRequested();
  void linkRequested(const QUrl& url);
  void quitRequested();

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  void BuildMainMenu();
  void BuildEditorMenu();
  void AddAttributeMenus(QMenu* attributes);
  void AskAndOpen();
  void AskAndSave();

  TUserPrompts& prompts_;
  QMenuBar* mainMenu_ = nullptr;
  QTextEdit* editor_ = nullptr;
  QMenu* editorMenu_ = nullptr;
  bool isMainWindow_ = false;
};

}  // namespace zelvik
