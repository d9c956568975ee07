#pragma once
// The shutdown timer's time edit. A plain QTimeEdit refuses a whole time typed over its selected
// text: the first digit would replace "HH:mm:ss" entirely, which does not validate, so the hour
// is lost and the ":" that follows jumps to the minutes. Here typing over the whole text starts
// in the hour field, and a ":" typed right after a field filled up and moved on is taken as the
// separator already passed, so "23:45:00" sets hour, minutes and seconds.

#include <QTimeEdit>

class QKeyEvent;

namespace zelvik {

class TTimePicker : public QTimeEdit {
  Q_OBJECT

public:
  explicit TTimePicker(const QTime& time, QWidget* parent = nullptr);

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  bool WholeTextSelected() const;

  // The last digit completed a field and moved on to the next one.
  bool movedOnByDigit_ = false;
};

}  // namespace zelvik
