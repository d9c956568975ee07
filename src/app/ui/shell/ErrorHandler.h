#pragma once
// The application-wide error handler: every exception that reaches the event loop is shown to
// the user, and the program goes on. Crash signals (SIGSEGV and the like) are not caught: a
// process in that state is never resumed.
#include <QApplication>
#include <exception>

namespace pixtrel {

// Shows the exception: a plain error message, or for programming and arithmetic faults an error
// with "OK", "Send bug report" and "Terminate application". EAbort shows nothing.
// caught_by names the window class that caught it, for the bug report.
void ShowException(std::exception_ptr error, const QString& caughtBy = QString());

// The application object: routes exceptions thrown by event handlers to ShowException.
class TPixtrelApplication : public QApplication {
  Q_OBJECT
public:
  TPixtrelApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace pixtrel
