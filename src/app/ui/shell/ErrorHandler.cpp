/*
 * Turns exceptions that reach the event loop into message boxes. TPixtrelApplication::notify
 * catches what an event handler throws and passes it, with the class of the receiver's top-level
 * window, to ShowException. DescribeException then decides whether anything is shown and whether
 * the error is severe. A severe error lets the user send a bug report as a mail link through the
 * shell services, or end the program.
 */
#include "app/ui/shell/ErrorHandler.h"

#include <QFileInfo>
#include <QMessageBox>

#include "app/shell/ErrorReport.h"
#include "app/translation/ResourceStrings.h"
#include "app/ui/dialogs/MessageDialog.h"
#include "app/ui/shell/QtText.h"
#include "app/ui/shell/ShellServices.h"

namespace pixtrel {

namespace {
// The values the switch below expects from MessageDialogCustom for the three captions, in list
// order from 1.
enum SevereChoice { kOk = 1, kSendBugReport = 2, kTerminate = 3 };

QString ClassOf(const QObject* object) {
  // A null object gives an empty class name.
  return object ? QString::fromLatin1(object->metaObject()->className()) : QString();
}

void SendBugReport(const TErrorReport& report, const QString& caughtBy) {
  TBugReportContext context;
  context.program_file = FromQt(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
  context.version = FromQt(QCoreApplication::applicationVersion());
  context.caught_by = FromQt(caughtBy);
  context.active_form = FromQt(ClassOf(QApplication::activeWindow()));
  // The link is parsed in strict mode, so a malformed mail text is not silently corrected.
  const QUrl url(ToQt(BugReportMailUrl(report, context)), QUrl::StrictMode);
  // When the mail link cannot be opened, an error box is shown instead.
  if (!ShellServices().OpenUrl(url)) MessageDialog(ToQt(LoadResString(TResId::SMailError)), TMessageType::Error, mbOK);
}
}  // namespace

void ShowException(std::exception_ptr error, const QString& caughtBy) {
  try {
    TErrorReport report;
    // False means the exception is to show nothing; the header names EAbort as such a case.
    if (!DescribeException(error, report)) return;
    if (!report.severe) {
      MessageDialog(ToQt(report.message), TMessageType::Error, mbOK);
      return;
    }
    const QStringList captions = {ToQt(LoadResString(TResId::SMsgOK)), ToQt(LoadResString(TResId::SSendBugReport)),
                                  ToQt(LoadResString(TResId::STerminateApplication))};
    // OK, and any value other than the report or terminate answers, simply goes on.
    switch (MessageDialogCustom(ToQt(report.message), TMessageType::Error, captions, 0, 0)) {
      case kSendBugReport: SendBugReport(report, caughtBy); break;
      case kTerminate: ShellServices().TerminateApplication(); break;
      default: break;
    }
  } catch (...) {
    // The handler itself failed: fall back to the plainest box there is.
    QMessageBox::critical(nullptr, "Exception", "Exception");
  }
}

TPixtrelApplication::TPixtrelApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TPixtrelApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    const QWidget* widget = qobject_cast<const QWidget*>(receiver);
    // For a widget, the class of its top-level window is reported rather than that of the inner
    // widget.
    ShowException(std::current_exception(), ClassOf(widget ? widget->window() : receiver));
    // True marks the event as handled, so the event loop goes on after the message.
    return true;
  }
}

}  // namespace pixtrel
