#pragma once
// The "Menu search" tool window: typing part of a caption lists the matching menu commands;
// Enter runs the chosen one once the window is gone. At most one exists at a time; it frees
// itself (deleteLater) when it closes or loses the focus.
#include <QDialog>
#include <QPointer>
#include <vector>

#include "app/ui/shell/MenuSearchIndex.h"

class QLineEdit;
class QMenuBar;
class QStatusBar;
class QTreeWidget;

namespace pixtrel {

class TMenuSearchForm : public QDialog {
  Q_OBJECT
public:
  TMenuSearchForm(const QMenuBar* bar, QWidget* owner);
  ~TMenuSearchForm() override;

  // The open search window, or null.
  static TMenuSearchForm* Current();

  QLineEdit* SearchEdit() const { return edit_; }
  QTreeWidget* List() const { return list_; }
  QStatusBar* Status() const { return status_; }
  // Runs the selected command: closes this window, then triggers the item when the event loop
  // is idle again, if the item still exists and is enabled.
  void RunSelected();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  void Refill();
  void ShowHint();
  void MoveSelection(int row);
  bool HandleKey(class QKeyEvent* key);

  std::vector<TMenuSearchEntry> index_;
  std::vector<const TMenuSearchEntry*> shown_;
  QLineEdit* edit_;
  QTreeWidget* list_;
  QStatusBar* status_;
};

// Opens the search window with the typed text as its first character. Does nothing (false)
// when a search window is open, Alt or Ctrl is held, or text is not one letter or digit.
bool OpenMenuSearch(const QMenuBar* bar, QWidget* owner, const QString& text, Qt::KeyboardModifiers modifiers);
// The "Menu search" command: opens the window with an empty search text.
void ShowMenuSearch(const QMenuBar* bar, QWidget* owner);

}  // namespace pixtrel
