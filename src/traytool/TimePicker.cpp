/*
 * Adjusts typing in the time edit before QTimeEdit sees each key. A digit typed over fully
 * selected text is sent to the first section, and a colon right after a digit that moved on is
 * swallowed.
 */
#include "TimePicker.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace zelvik {

TTimePicker::TTimePicker(const QTime& time, QWidget* parent) : QTimeEdit(time, parent) {}

bool TTimePicker::WholeTextSelected() const {
  const QLineEdit* edit = lineEdit();
  return edit->hasSelectedText() && edit->selectedText() == edit->text();
}

void TTimePicker::keyPressEvent(QKeyEvent* event) {
  const QString typed = event->text();
  const bool digit = typed.size() == 1 && typed.front().isDigit();
  const bool separatorAlreadyPassed = movedOnByDigit_ && typed == QLatin1String(":");
  // The flag is cleared on every key, so only a colon typed immediately after such a digit is
  // dropped. In "23:", the 3 fills the hour and moves on, and the colon is eaten.
  movedOnByDigit_ = false;
  if (separatorAlreadyPassed) {
    event->accept();
    return;
  }
  if (digit && WholeTextSelected()) setSelectedSection(sectionAt(0));
  const int sectionBefore = currentSectionIndex();
  QTimeEdit::keyPressEvent(event);
  movedOnByDigit_ = digit && currentSectionIndex() != sectionBefore;
}

}  // namespace zelvik
