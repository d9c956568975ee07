#pragma once
// Scripted answers to the program's message boxes in the shell's Qt tests.
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "UiTestHelpers.h"
#include "app/ui/dialogs/MessageForm.h"

namespace pixtrel::testing {

// Answers every message box by pressing the button with the given caption (closing it when no
// button has that caption), counts them and keeps the text of the last one. With ShotName the
// first box is also saved as a picture (see SaveDialogShot).
class TScriptedAnswers {
public:
  explicit TScriptedAnswers(QString caption, const char* shotName = nullptr) : caption_(std::move(caption)) {
    QObject::connect(&timer_, &QTimer::timeout, [this, shotName] {
      auto* form = qobject_cast<TMessageForm*>(QApplication::activeModalWidget());
      if (form == nullptr || form == answered_) return;
      answered_ = form;
      if (count_++ == 0 && shotName != nullptr) SaveDialogShot(*form, shotName);
      for (QLabel* label : form->findChildren<QLabel*>()) lastText_ += label->text() + " ";
      for (QPushButton* button : form->Buttons())
        if (button->text() == caption_) return QTest::mouseClick(button, Qt::LeftButton);
      form->close();
    });
    timer_.start(10);
  }
  int Count() const { return count_; }
  const QString& LastText() const { return lastText_; }

private:
  QString caption_, lastText_;
  QTimer timer_;
  QPointer<TMessageForm> answered_;
  int count_ = 0;
};

}  // namespace pixtrel::testing
