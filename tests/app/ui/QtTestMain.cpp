// Runs the shell's Qt tests inside one QApplication, with HOME and the XDG folders pointing at a
// fresh temporary folder so that no test touches the user's settings or sockets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>

#include "app/ui/shell/ErrorHandler.h"

int main(int argc, char** argv) {
  QTemporaryDir home;
  const QByteArray root = home.path().toLocal8Bit();
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME"}) {
    const QByteArray folder = root + "/" + QByteArray(name).toLower();
    QDir().mkpath(QString::fromLocal8Bit(folder));
    QFile::setPermissions(QString::fromLocal8Bit(folder), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setenv(name, folder.constData(), 1);
  }
  setenv("HOME", root.constData(), 1);
  setenv("TMPDIR", root.constData(), 1);
  // The offscreen platform unless a test run asks for a real display.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // The program's own application object, so that its event-loop error handling is tested too.
  pixtrel::TPixtrelApplication application(argc, argv);
  QApplication::setApplicationName("Image Pixtrel");  // as the program names itself
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
