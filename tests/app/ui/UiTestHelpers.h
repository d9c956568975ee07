#pragma once
// Helpers for driving modal dialogs in the shell's Qt tests.
#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <functional>

#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace pixtrel::testing {

// Runs action on the next modal dialog once it is shown (the caller then starts the dialog).
inline void WhenModalShown(std::function<void(QWidget*)> action) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, action] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      timer->stop();
      timer->deleteLater();
      action(modal);
    }
  });
  timer->start();
}

// Processes events until done() holds or timeout_ms passes; returns done().
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < timeoutMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

// Saves a picture of the dialog when PIXTREL_DIALOG_SHOTS names a folder (run under Xvfb to
// look at the dialogs as a user sees them).
inline void SaveDialogShot(QWidget& form, const char* name) {
  if (const char* folder = std::getenv("PIXTREL_DIALOG_SHOTS"))
    form.grab().save(QString::fromUtf8(folder) + "/" + name + ".png");
}

// The dialog's OK button (the button box's accepting button), or null.
inline QPushButton* OkButton(QWidget* form) {
  auto* box = form->findChild<QDialogButtonBox*>();
  if (!box) return nullptr;
  for (QAbstractButton* button : box->buttons())
    if (box->buttonRole(button) == QDialogButtonBox::AcceptRole) return qobject_cast<QPushButton*>(button);
  return nullptr;
}

// Replaces the edit's text by typing, as a user does.
inline void Type(QLineEdit* edit, const QString& text) {
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

inline QString TestData(const char* name) { return QString::fromUtf8(PIXTREL_TEST_DATA) + "/app/" + name; }

}  // namespace pixtrel::testing
