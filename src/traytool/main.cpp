// Zelvik: screenshots, the Notara notepad and the shutdown timer from the notification area.

#include <QApplication>
#include <QDateTime>
#include <QSystemTrayIcon>

#include "UserPrompts.h"
#include "ZelvikController.h"
#include "system/RealSystemActions.h"

int main(int argc, char* argv[]) {
  const bool dryRun = qEnvironmentVariable("ZELVIK_DRY_RUN") == QLatin1String("1");
  zelvik::TRealSystemActions actions(dryRun);
  // A second Zelvik ends at once and quietly, before it even connects to the display.
  if (!actions.AcquireSingleInstanceLock()) return 0;

  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Zelvik"));
  QApplication::setQuitOnLastWindowClosed(false);
  actions.SetProgramDir(QCoreApplication::applicationDirPath());

  zelvik::TQtUserPrompts prompts;
  zelvik::TZelvikController controller(actions, prompts, QCoreApplication::applicationDirPath(),
                                       [] { return QDateTime::currentDateTime(); });
  QObject::connect(&controller, &zelvik::TZelvikController::quitRequested, &application, &QApplication::quit);
  controller.Start(QSystemTrayIcon::isSystemTrayAvailable());
  if (dryRun) actions.Log(QStringLiteral("running"));  // end-to-end tests wait for this line
  return application.exec();
}
